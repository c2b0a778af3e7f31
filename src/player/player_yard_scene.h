#pragma once
// "player_yard": flat ground, a wall, a box and a shooting target around the player, with the weapon
// pick-ups in a row to the left of the path, two money pick-ups to its right, and a scripted attacker
// (held button "FireAtPlayer"), for trying and measuring the player without the city.

#include "platform/core/engine.h"
#include "platform/math/types.h"

namespace player {

inline constexpr const char* k_player_yard = "player_yard";
// Where the yard puts the player: facing +Z, the wall 40 m ahead.
inline constexpr platform::Vec3 k_yard_start{0.0f, 0.0f, 0.0f};
// The centre of the target board straight ahead (3 m square, facing the start).
inline constexpr platform::Vec3 k_yard_target{0.0f, 1.5f, 25.0f};

// What each of the yard's money pick-ups pays.
inline constexpr int k_yard_money_pay = 150;

void build_player_yard(platform::Scene& scene);

}  // namespace player
