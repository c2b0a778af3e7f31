#pragma once
// Which scene a run starts in: a registered scene by name, or a scene file (a path ending in .json),
// started like a built-in scene. The files in assets/scenes/ are registered by their names too.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace app {

// Scene name -> file, for the scenes registered from assets/scenes/.
using SceneFiles = std::map<std::string, std::string, std::less<>>;

// Every assets/scenes/NAME.json as scene NAME, unless a scene of that name exists already.
SceneFiles register_scene_files(platform::Engine& engine);

// Checks the scene file at `path` completely and registers it as a scene named `path`; false with the
// loader's message (file, object path, field) in `error`.
bool register_scene_file(platform::Engine& engine, const std::string& path, std::string& error);

// The scene to start: `requested` if registered (a .json path is checked and registered first),
// `fallback` when nothing was asked for. Nothing, with the reason in `error`, for an empty or unknown
// name (the message lists the known scenes) or a broken scene file.
// A file scene is checked first too, so a broken file is refused with the loader's message.
std::optional<std::string> start_scene(platform::Engine& engine, const SceneFiles& files,
                                       const std::string& requested, bool given, const std::string& fallback,
                                       std::string& error);

}  // namespace app
