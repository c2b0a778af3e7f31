#pragma once
// "melee_yard": flat ground with its navigation mesh, the player at the origin facing +Z, and one
// gangster a step ahead and to the right, facing the player, ready to fight bare-handed once struck
// (the camera behind the player sees the two from the side once the player turns to it); a parked
// car body stands to the player's left for the super kick. For trying and checking hand-to-hand fighting
// without the city.

#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace player {

inline constexpr const char* k_melee_yard = "melee_yard";
inline constexpr platform::Vec3 k_melee_yard_gangster{1.1f, 0.0f, 0.7f};
inline constexpr platform::Vec3 k_melee_yard_car{-3.5f, 0.7f, 0.0f};

void build_melee_yard(platform::Scene& scene);

}  // namespace player
