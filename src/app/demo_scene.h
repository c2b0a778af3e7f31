#pragma once
// "core_demo": a tiny built-in scene that exercises the frame loop, delayed calls and routines, so a
// headless run shows the engine working before the game's own scenes exist.

#include "platform/core/scene.h"

namespace app {

inline constexpr const char* k_core_demo_scene = "core_demo";
void build_demo_scene(platform::Scene& scene);

}  // namespace app
