#pragma once
// The two records the game keeps in files: one per weapon, one per mission. Member names and order
// are those of the stored format, so a file written by any reader of that format maps onto these.

#include <cstdint>

// A weapon's saved state; every integer is >= 0 once decoded.
struct serialized_objects {
    std::int32_t gun_prize_data = 0;      // price in whole dollars
    std::int32_t total_bullets_data = 0;  // reserve rounds outside the clip
    std::int32_t clip_size_data = 0;
    std::int32_t damage_data = 0;
    std::int32_t gun_range_data = 0;
    bool equipped_or_not = false;  // the weapon is owned

    friend bool operator==(const serialized_objects&, const serialized_objects&) = default;
};

// A mission's saved state.
struct serialized_data {
    bool mission_clear_data = false;  // the mission has been passed

    friend bool operator==(const serialized_data&, const serialized_data&) = default;
};
