#pragma once
// Code attached to controller states by name. Engine or game code registers a factory under the name
// the controller file uses; every animator bound to the controller gets its own instances, so a
// behaviour may keep per-character state.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    // Entered by the first update, a transition or play(); exited by a transition, play() or a reset.
    virtual void on_state_enter(Animator& /*animator*/, int /*layer*/) {}
    virtual void on_state_exit(Animator& /*animator*/, int /*layer*/) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

// Replaces any factory under the same name.
void register_state_behaviour(std::string name, StateBehaviourFactory factory);
// Null when no factory has that name.
std::unique_ptr<StateBehaviour> create_state_behaviour(std::string_view name);

template <class B>
void register_state_behaviour(std::string name) {
    register_state_behaviour(std::move(name),
                             [] { return std::unique_ptr<StateBehaviour>(std::make_unique<B>()); });
}

}  // namespace platform
