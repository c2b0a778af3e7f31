/*
 * Lets a test drive an Animator by hand instead of waiting for clip time. The constructor raises
 * the animator's scripted flag and resolves its controller, so states can be entered at once; the
 * destructor puts the old flag back. Events are built here and handed to the animator's own
 * dispatcher, and state changes go through its play and switch_state.
 */
#include "platform/animation/animator_testing.h"

#include <string>

namespace platform {

// The old flag is saved in the initialiser list, before the body overwrites it, so scripts nested
// on one animator restore it correctly when destroyed in reverse order.
AnimatorScript::AnimatorScript(Animator& animator) : animator_(animator), was_scripted_(animator.scripted_) {
    animator_.scripted_ = true;
    animator_.resolve_controller();
}

AnimatorScript::~AnimatorScript() {
    animator_.scripted_ = was_scripted_;
}

void AnimatorScript::raise_event(std::string_view name) {
    AnimationEvent event;
    event.name = std::string(name);
    animator_.dispatch_event(event);
}

void AnimatorScript::raise_event(std::string_view name, int argument) {
    AnimationEvent event;
    event.name = std::string(name);
    event.argument.kind = OperationArg::Kind::integer;
    event.argument.int_value = argument;
    animator_.dispatch_event(event);
}

void AnimatorScript::raise_event(std::string_view name, float argument) {
    AnimationEvent event;
    event.name = std::string(name);
    event.argument.kind = OperationArg::Kind::real;
    event.argument.float_value = argument;
    animator_.dispatch_event(event);
}

void AnimatorScript::raise_event(std::string_view name, std::string_view argument) {
    AnimationEvent event;
    event.name = std::string(name);
    event.argument.kind = OperationArg::Kind::text;
    event.argument.text_value = std::string(argument);
    animator_.dispatch_event(event);
}

bool AnimatorScript::enter_state(std::string_view state_name, int layer) {
    return animator_.play(state_name, layer);
}

bool AnimatorScript::leave_state(int layer) {
    // The range check must come before the cast, since a negative layer would turn into a huge
    // index.
    if (layer < 0 || layer >= animator_.layer_count()) return false;
    const auto index = static_cast<std::size_t>(layer);
    // A layer that has not entered its state yet does so first, so that there is a state to leave.
    if (!animator_.layers_[index].entered) animator_.enter_layer_state(layer);
    if (const AnimatorTransition* transition = animator_.pick_transition(layer, true)) {
        return animator_.switch_state(layer, transition->to, transition->duration);
    }
    // No transition qualified, so the default state is taken with a duration of zero.
    return animator_.switch_state(layer, animator_.bound_->layers[index].default_state, 0.0f);
}

void AnimatorScript::set_normalized_time(float normalized_time, int layer) {
    if (layer < 0 || layer >= animator_.layer_count()) return;
    animator_.layers_[static_cast<std::size_t>(layer)].normalized_time = normalized_time;
}

}  // namespace platform
