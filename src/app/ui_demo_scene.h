#pragma once
// "ui_demo": a small lit scene with a humanoid-like figure and every kind of UI element, used by the
// screenshot test and the render benchmark, and handy for checking the window by eye.

#include "platform/core/scene.h"

namespace app {

inline constexpr const char* k_ui_demo_scene = "ui_demo";
void build_ui_demo_scene(platform::Scene& scene);

}  // namespace app
