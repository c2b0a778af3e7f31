#pragma once
// Plays an animator controller on its object: parameters, one current state per layer, transitions,
// state behaviours, clip events dispatched by name and the root-motion step. It advances in the
// frame's animation slot, in scaled time, through the AnimationSystem it registers with (none added:
// it does nothing).
//
// Quirks callers rely on:
// - Disabling freezes everything (state, time, parameters); re-enabling resumes where it was.
// - Deactivating the object resets it: exit fires on the current states, then each layer goes back
//   to its default state (entered at the next update) and every parameter to its default.
// - An update with zero scaled time does nothing at all: no transition, no event, no root-motion step.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/state_behaviour.h"
#include "platform/core/component.h"
#include "platform/core/detail/object_memory.h"
#include "platform/math/types.h"

namespace platform {

struct AnimatorStateInfo {
    std::string_view name;  // empty when the layer does not exist
    std::string_view tag;
    float normalized_time = 0.0f;  // 0 at entry, 1 at one clip length; grows past 1 (callers wrap it)
    bool loop = false;

    bool is_name(std::string_view state_name) const { return !name.empty() && name == state_name; }
    bool is_tag(std::string_view state_tag) const { return !tag.empty() && tag == state_tag; }
};

class Animator : public Behaviour {
    BOROUGH_COMPONENT(Animator)
public:
    Animator();
    ~Animator() override;

    // Scene-set: the controller by its registered name, resolved when the animator wakes. Code may
    // set `controller` directly instead.
    std::string controller_name;
    std::shared_ptr<const AnimatorController> controller;
    // Moves the transform by the root motion when no behaviour on the object handles it.
    bool apply_root_motion = false;

    static void declare(auto& t) {
        t.field("controller_name", &Animator::controller_name);
        t.field("controller", &Animator::controller);
        t.field("apply_root_motion", &Animator::apply_root_motion);
    }

    // Binds a controller now: every layer at its default state (entered at the next update),
    // parameters at their defaults. The old controller's states get no exit call.
    void set_controller(std::shared_ptr<const AnimatorController> new_controller);
    bool has_controller() const { return bound_ != nullptr; }

    // --- parameters; an unknown name or a wrong type is ignored and logged once per name
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_int(std::string_view name, int value);
    int get_int(std::string_view name) const;
    void set_float(std::string_view name, float value);
    // Approaches `value` critically damped, never overshooting: damp_time is roughly the time to get
    // there in seconds, dt this step's time (0 leaves the value as it is). Each parameter keeps its
    // own velocity between calls; a plain set_float clears it.
    void set_float(std::string_view name, float value, float damp_time, float dt);
    float get_float(std::string_view name) const;

    // --- states
    // Switches at once: exit fires on the state left, then enter on the new one, also while the
    // animator is disabled (the caller asked for it). Playing the state already playing restarts it
    // (exit and enter fire again). False, with a log line, for an unknown state or layer.
    bool play(std::string_view state_name, int layer = 0);
    AnimatorStateInfo current_state(int layer = 0) const;
    int layer_count() const;
    // A cross-fade in progress on the layer (the logical state has switched already).
    bool is_in_transition(int layer = 0) const;
    float transition_progress(int layer = 0) const;  // 0..1; 1 when no fade runs
    void set_layer_weight(int layer, float weight);  // clamped to [0, 1]
    float layer_weight(int layer) const;

    // Playback rate multiplier, >= 0 (negative values read as 0).
    void set_speed(float value);
    float speed() const { return speed_; }

    // --- root motion: this update's root displacement in world space (zero between updates that
    // moved nothing). Read it from on_animator_move().
    Vec3 delta_position() const { return delta_position_; }
    float last_update_seconds() const { return last_update_seconds_; }

    // Back to the default states and parameter values (what deactivating the object does).
    void reset_to_defaults();

    // Calls the named operation on every enabled behaviour of this object that declares it.
    void dispatch_event(const AnimationEvent& event);

    // --- driven by the AnimationSystem and the engine
    void advance(float scaled_delta);
    void awake() override;
    void on_enable() override;

private:
    friend class AnimatorScript;

    struct LayerRuntime {
        int state = 0;
        float normalized_time = 0.0f;
        bool entered = false;
        bool fresh = true;  // an event at time 0 fires on the first advance after entry
        float weight = 1.0f;
        float fade_duration = 0.0f;
        float fade_elapsed = 0.0f;
        unsigned serial = 0;  // bumped on every switch, so callbacks that switch are noticed
    };

    bool resolve_controller();
    void bind(std::shared_ptr<const AnimatorController> new_controller);
    int parameter_index(std::string_view name, AnimatorParameterType type) const;
    void log_once(const std::string& key, const std::string& text) const;
    void enter_layer_state(int layer);
    void exit_layer_state(int layer);
    // Exit on the current state, switch, enter on the new one. False when a callback switched first.
    bool switch_state(int layer, int state, float fade_seconds);
    void advance_layer(int layer, float scaled_delta);
    bool condition_holds(const TransitionCondition& condition) const;
    const AnimatorTransition* pick_transition(int layer, bool ignore_exit_time) const;
    void fire_crossed_events(int layer, const AnimationClip& clip, float from, float to, bool inclusive);
    bool still_running(int layer, unsigned serial) const;
    void find_root_motion_takers();

    std::shared_ptr<const AnimatorController> bound_;
    // What every frame reads lies in object memory next to the animators.
    template <class T>
    using FrameList = std::vector<T, detail::ObjectMemoryAllocator<T>>;
    FrameList<AnimatorParameterValue> values_;
    FrameList<float> damp_velocity_;
    FrameList<LayerRuntime> layers_;
    // [layer][state] -> that state's behaviours for this animator
    std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours_;
    FrameList<float> blend_scratch_;
    struct PendingEvent {
        float at;
        const AnimationEvent* event;
    };
    FrameList<PendingEvent> event_scratch_;
    // The behaviours on this object that take the root motion (in component order), found again when
    // a component is added: components are never taken off an object, so the count tells.
    FrameList<Behaviour*> root_motion_takers_;
    std::size_t components_scanned_ = 0;
    float speed_ = 1.0f;
    bool scripted_ = false;  // clip timing off: states and events come from an AnimatorScript
    unsigned reset_serial_ = 0;
    Vec3 delta_position_{0.0f};
    float last_update_seconds_ = 0.0f;
    mutable std::set<std::string, std::less<>> logged_;
    // Events already reported (no receiver, or a receiver taking another argument), looked up by
    // address so an event firing every cycle builds no log text after its first report.
    mutable std::set<std::pair<const AnimationEvent*, const TypeInfo*>> reported_events_;
};

}  // namespace platform
