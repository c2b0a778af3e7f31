#pragma once
// The controls the game's devices write (keyboard, game controller, the on-screen sticks and buttons):
// what an input script may name beside the on-screen controls a scene adds.

#include <array>
#include <string_view>

namespace platform {

inline constexpr std::array<std::string_view, 4> k_standard_axes = {"Horizontal", "Vertical", "Mouse X",
                                                                    "Mouse Y"};
inline constexpr std::array<std::string_view, 6> k_standard_buttons = {"Jump",  "Run",  "Race",
                                                                       "Brake", "Left", "Right"};
// The key table: the keys the game reads ("C" crouches, "Escape" pauses).
inline constexpr std::array<std::string_view, 2> k_standard_keys = {"C", "Escape"};

}  // namespace platform
