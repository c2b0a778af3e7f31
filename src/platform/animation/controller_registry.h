#pragma once
// Loaded controllers by name, so a scene field holding a controller's name finds the shared asset.

#include <memory>
#include <string_view>

#include "platform/animation/animator_controller.h"

namespace platform {

// Replaces any controller registered under the same name; animators already bound keep theirs.
void register_animator_controller(std::shared_ptr<const AnimatorController> controller);
std::shared_ptr<const AnimatorController> find_animator_controller(std::string_view name);
void unregister_animator_controller(std::string_view name);
// The controller registered under `name`, else the one loaded from `file` and registered; null (with
// the loader's one log line naming the file and the problem) when the file cannot be loaded.
std::shared_ptr<const AnimatorController> find_or_load_animator_controller(std::string_view name,
                                                                           const std::string& file);

}  // namespace platform
