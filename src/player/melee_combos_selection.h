#pragma once

#include <cstdint>

// The combo set melee attacks use; the store sets only the first three.
enum class Melee_Combos_Selection : std::int32_t {
    melee_combo1 = 0,
    melee_combo2 = 1,
    melee_combo3 = 2,
    melee_combo4 = 3,
};
