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

}  // namespace platform
