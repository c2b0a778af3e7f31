#pragma once
// The "arcade" scene: a flat test track with a few obstacles, the arcade car ("Car", driven by the
// "Horizontal" and "Vertical" axes) and its chase camera ("MainCamera"). The engine needs a physics
// world for the car to move.

#include "platform/core/engine.h"

namespace arcade_car {

inline constexpr const char* k_arcade_scene_name = "arcade";

void register_arcade_scene(platform::Engine& engine);

}  // namespace arcade_car
