#pragma once
// Scripted animators for game tests: the test raises clip events and moves between states itself, so
// gameplay tests do not depend on clip lengths and timing. While scripted, updates advance nothing
// (no clip time, no automatic transition, no clip event, no root motion); parameters still work.

#include <string_view>

#include "platform/animation/animator.h"

namespace platform {

class AnimatorScript {
public:
    // Switches the animator's clip timing off for as long as the script lives.
    explicit AnimatorScript(Animator& animator);
    ~AnimatorScript();
    AnimatorScript(const AnimatorScript&) = delete;
    AnimatorScript& operator=(const AnimatorScript&) = delete;

    // Dispatches by name now, to the same receivers a clip event would reach.
    void raise_event(std::string_view name);
    void raise_event(std::string_view name, int argument);
    void raise_event(std::string_view name, float argument);
    void raise_event(std::string_view name, std::string_view argument);

    // Enters a state now (exit fires on the state left, enter on this one), as play() does.
    bool enter_state(std::string_view state_name, int layer = 0);
    // Leaves the current state now as if its clip had reached every exit time: takes the first
    // transition whose conditions hold, else goes back to the layer's default state.
    bool leave_state(int layer = 0);
    // Sets the current state's normalised time (exit-time checks, callers reading it).
    void set_normalized_time(float normalized_time, int layer = 0);

private:
    Animator& animator_;
    bool was_scripted_ = false;
};

}  // namespace platform
