#pragma once
// "car_yard": a wide flat ground with its navigation mesh, the player at the origin facing +Z, and a
// city traffic car parked ahead and a little to the right, its left door towards the player's path
// and a pedestrian at the wheel. For trying the whole car chain without the city's traffic: walk into
// its entry volume, take it (the driver is thrown out), drive it, get out, and fly the jet pack.

#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace player {

inline constexpr const char* k_car_yard = "car_yard";
inline constexpr platform::Vec3 k_car_yard_car{1.8f, 0.0f, 8.0f};  // facing +Z

void build_car_yard(platform::Scene& scene);

}  // namespace player
