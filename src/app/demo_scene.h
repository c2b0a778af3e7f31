#pragma once
// "core_demo": a tiny built-in scene that exercises the frame loop, delayed calls and routines, so a
// headless run shows the engine working before the game's own scenes exist.

#include "platform/core/engine.h"

namespace app {

void register_demo_scene(platform::Engine& engine);

}  // namespace app
