#pragma once
// Weapon pick-ups lying in the street: one per entry of the weapons table, in a row ahead of a start
// point. Each is a holder object (what is seen, switched off when taken) with a trigger child named
// like the weapon and tagged "Pickable_guns" (pistols) or "Pickable_Rifles" (long guns).

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace player {

// Metres between the start point and the first pick-up, and between pick-ups.
inline constexpr float k_first_pickup_distance = 4.0f;
inline constexpr float k_pickup_spacing = 5.0f;

// Lays the pick-ups from `start_position` along `start_forward` (level, any length). Call inside a
// scene build.
void place_weapon_pickups(platform::Scene& scene, platform::Vec3 start_position,
                          platform::Vec3 start_forward);

}  // namespace player
