#include "platform/animation/controller_registry.h"

#include <map>
#include <string>

namespace platform {
namespace {

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& controllers() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> registry;
    return registry;
}

}  // namespace

void register_animator_controller(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    std::string name = controller->name;
    controllers()[std::move(name)] = std::move(controller);
}

std::shared_ptr<const AnimatorController> find_animator_controller(std::string_view name) {
    const auto it = controllers().find(name);
    return it == controllers().end() ? nullptr : it->second;
}

void unregister_animator_controller(std::string_view name) {
    const auto it = controllers().find(name);
    if (it != controllers().end()) controllers().erase(it);
}

}  // namespace platform
