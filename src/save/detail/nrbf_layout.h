#pragma once
// The fixed shape of our two classes in the stream, shared by the writer and the reader so the two
// cannot drift apart. Record and type codes are the format's own numbers.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "save/save_records.h"

namespace save::detail {

namespace record_type {
inline constexpr std::uint8_t serialization_header = 0;
inline constexpr std::uint8_t class_with_members_and_types = 5;
inline constexpr std::uint8_t message_end = 11;
inline constexpr std::uint8_t binary_library = 12;
}  // namespace record_type

inline constexpr std::uint8_t binary_type_primitive = 0;
inline constexpr std::uint8_t primitive_boolean = 1;
inline constexpr std::uint8_t primitive_int32 = 8;

inline constexpr std::int32_t root_object_id = 1;
// Writers of the format put -1 here when the stream carries no headers; readers ignore it.
inline constexpr std::int32_t no_header_id = -1;
inline constexpr std::int32_t major_version = 1;
inline constexpr std::int32_t minor_version = 0;

// Names in our files are at most 18 bytes; anything longer than this is not one of our records.
inline constexpr std::size_t max_name_bytes = 256;
// A 32-bit length in 7-bit groups never needs more than 5 bytes.
inline constexpr int max_length_prefix_bytes = 5;

struct MemberLayout {
    std::string_view name;
    std::uint8_t primitive_type;
};

inline constexpr std::string_view weapon_class_name = "serialized_objects";
inline constexpr std::array<MemberLayout, 6> weapon_members{{
    {"gun_prize_data", primitive_int32},
    {"total_bullets_data", primitive_int32},
    {"clip_size_data", primitive_int32},
    {"damage_data", primitive_int32},
    {"gun_range_data", primitive_int32},
    {"equipped_or_not", primitive_boolean},
}};

inline constexpr std::string_view mission_class_name = "serialized_data";
inline constexpr std::array<MemberLayout, 1> mission_members{{
    {"mission_clear_data", primitive_boolean},
}};

// Member values in stream order; a Boolean is held as 0 or 1.
using WeaponValues = std::array<std::int32_t, weapon_members.size()>;
using MissionValues = std::array<std::int32_t, mission_members.size()>;

inline WeaponValues values_of(const serialized_objects& r) {
    return {r.gun_prize_data, r.total_bullets_data, r.clip_size_data,
            r.damage_data,    r.gun_range_data,     r.equipped_or_not ? 1 : 0};
}

inline MissionValues values_of(const serialized_data& r) {
    return {r.mission_clear_data ? 1 : 0};
}

inline serialized_objects weapon_from(const WeaponValues& v) {
    return {v[0], v[1], v[2], v[3], v[4], v[5] != 0};
}

inline serialized_data mission_from(const MissionValues& v) {
    return {v[0] != 0};
}

}  // namespace save::detail
