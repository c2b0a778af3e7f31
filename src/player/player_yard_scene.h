#pragma once
// "player_yard": flat ground, a wall and a box around the player, for trying and measuring the
// player on foot without the city.

#include "platform/core/engine.h"
#include "platform/math/types.h"

namespace player {

inline constexpr const char* k_player_yard = "player_yard";
// Where the yard puts the player: facing +Z, the wall 40 m ahead.
inline constexpr platform::Vec3 k_yard_start{0.0f, 0.0f, 0.0f};

void build_player_yard(platform::Scene& scene);
void register_player_yard(platform::Engine& engine);

}  // namespace player
