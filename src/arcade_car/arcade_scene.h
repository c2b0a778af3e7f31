#pragma once
// The "arcade" scene: a flat test track with a few obstacles inside a barrier, the arcade car ("Car",
// driven by the "Horizontal" and "Vertical" axes) with its chase camera ("MainCamera"), and the
// on-screen stick writing those axes ("TouchControls/Move/MoveStick", laid out as in the city). The
// engine needs a physics world for the car to move and the UI system for the stick to be touched.

#include "platform/core/scene.h"

namespace arcade_car {

inline constexpr const char* k_arcade_scene_name = "arcade";
// The barrier's inner faces stand this far from the centre on each axis, metres; the floor is at y = 0.
inline constexpr float k_arena_half_size = 190.0f;
// The prefab (assets/prefabs/) of the move stick, shared with the city's touch controls.
inline constexpr const char* k_move_stick_prefab = "move_stick";

void build_arcade_scene(platform::Scene& scene);

}  // namespace arcade_car
