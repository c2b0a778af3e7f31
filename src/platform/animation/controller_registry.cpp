/*
 * Keeps one process-wide map of shared controllers keyed by name. find_or_load_animator_controller
 * looks there first and reads the file on a miss, registering what it loaded. The map is not
 * locked, so calls from several threads must be serialised by the caller.
 */
#include "platform/animation/controller_registry.h"

#include <map>
#include <string>

#include "platform/animation/animator_controller_loader.h"
#include "platform/log/log.h"

namespace platform {
namespace {

// Built on first use, so it is ready even during static initialisation; std::less<> allows lookup
// by string_view without making a string.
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
    // This drops just the registry's reference; other holders keep the controller alive.
    if (it != controllers().end()) controllers().erase(it);
}

std::shared_ptr<const AnimatorController> find_or_load_animator_controller(std::string_view name,
                                                                           const std::string& file) {
    if (auto known = find_animator_controller(name)) return known;
    AnimatorControllerLoad load = load_animator_controller(file);
    if (!load) {
        log(load.error);
        return nullptr;
    }
    // The key is the controller's own name, not the requested one, so the two must match for the
    // next lookup to hit.
    register_animator_controller(load.controller);
    return load.controller;
}

}  // namespace platform
