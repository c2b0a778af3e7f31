#pragma once
// "ui_demo": a small lit scene with a humanoid-like figure and every kind of UI element, used by the
// screenshot test and the render benchmark, and handy for checking the window by eye.

#include "platform/core/engine.h"

namespace app {

void register_ui_demo_scene(platform::Engine& engine);

}  // namespace app
