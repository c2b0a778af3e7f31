/*
 * Encodes a weapon or mission record into the byte stream that decode_record accepts. Each
 * encode_record overload turns its record into an integer array and passes it to encode with the
 * matching class name and member table. encode then appends every field in stream order to a
 * ByteWriter and hands back its buffer. Reader and writer share the layout tables, but the order
 * of fields is spelled out in both, so a change here needs the same change there.
 */
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "save/detail/nrbf_layout.h"
#include "save/nrbf_codec.h"

namespace save {
namespace {

using namespace detail;

class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }

    // Goes through unsigned so the shifts work on the plain bit pattern; 300 is written as 2C 01
    // 00 00.
    void i32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<std::uint8_t>(bits >> shift));
    }

    // Length-prefixed string: the byte count in 7-bit groups, low group first.
    void lps(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // The high bit marks that another group follows. For 300, the low byte of 300 | 0x80 is
        // AC, then 300 >> 7 leaves 02. Lengths up to 127 take one byte, and an empty string is a
        // single 0.
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// `values` must follow the order of `members` and have an entry for each.
std::vector<std::uint8_t> encode(std::string_view class_name, std::span<const MemberLayout> members,
                                 std::span<const std::int32_t> values) {
    ByteWriter out;
    out.u8(record_type::serialization_header);
    out.i32(root_object_id);
    out.i32(no_header_id);
    out.i32(major_version);
    out.i32(minor_version);

    out.u8(record_type::binary_library);
    out.i32(nrbf_library_id);
    out.lps(nrbf_library_name);

    out.u8(record_type::class_with_members_and_types);
    // Repeats the id given in the header; the reader refuses the stream if the two differ.
    out.i32(root_object_id);
    out.lps(class_name);
    out.i32(static_cast<std::int32_t>(members.size()));
    for (const MemberLayout& member : members)
        out.lps(member.name);
    for (std::size_t i = 0; i < members.size(); ++i)
        out.u8(binary_type_primitive);
    for (const MemberLayout& member : members)
        out.u8(member.primitive_type);
    out.i32(nrbf_library_id);

    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].primitive_type == primitive_boolean) {
            // Any non-zero value becomes 1, because the reader rejects a Boolean byte above 1.
            out.u8(values[i] != 0 ? 1 : 0);
        } else {
            out.i32(values[i]);
        }
    }
    out.u8(record_type::message_end);
    return out.take();
}

}  // namespace

std::vector<std::uint8_t> encode_record(const serialized_objects& record) {
    const WeaponValues values = values_of(record);
    return encode(weapon_class_name, weapon_members, values);
}

std::vector<std::uint8_t> encode_record(const serialized_data& record) {
    const MissionValues values = values_of(record);
    return encode(mission_class_name, mission_members, values);
}

// Whatever is not a weapon counts as a mission, which holds while the variant has just these two
// alternatives.
std::string_view stream_class_name(const std::variant<serialized_objects, serialized_data>& value) {
    return std::holds_alternative<serialized_objects>(value) ? weapon_class_name : mission_class_name;
}

}  // namespace save
