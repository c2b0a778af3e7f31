#pragma once
// "melee_yard": flat ground with its navigation mesh, the player at the origin facing +Z, and one
// gangster a step ahead facing the player, ready to fight bare-handed once struck; a parked car body
// stands to the player's right for the super kick. For trying and checking hand-to-hand fighting
// without the city.

#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace player {

inline constexpr const char* k_melee_yard = "melee_yard";
inline constexpr platform::Vec3 k_melee_yard_gangster{0.0f, 0.0f, 1.3f};
inline constexpr platform::Vec3 k_melee_yard_car{3.0f, 0.75f, 0.0f};

void build_melee_yard(platform::Scene& scene);

}  // namespace player
