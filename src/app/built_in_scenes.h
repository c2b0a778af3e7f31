#pragma once
// Every scene the game is built with, registered from one list: the subsystems build scenes, the app
// names them. Scene files in assets/scenes/ are registered beside these (scene_start.h).

#include "platform/core/engine.h"

namespace app {

void register_built_in_scenes(platform::Engine& engine);

}  // namespace app
