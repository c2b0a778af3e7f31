/*
 * Keeps a process-wide map of factories and runs the matching one for each create call, handing
 * ownership of the new behaviour to the caller.
 */
#include "platform/animation/state_behaviour.h"

#include <map>

namespace platform {
namespace {

std::map<std::string, StateBehaviourFactory, std::less<>>& factories() {
    static std::map<std::string, StateBehaviourFactory, std::less<>> registry;
    return registry;
}

}  // namespace

void register_state_behaviour(std::string name, StateBehaviourFactory factory) {
    factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<StateBehaviour> create_state_behaviour(std::string_view name) {
    const auto it = factories().find(name);
    // Calling an empty std::function would throw, so one is treated like an unknown name.
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace platform
