/*
 * Plays a controller's state machine on one object: it steps each layer's clip time, raises the
 * events passed, picks transitions and moves the object by root motion. bind builds the runtime
 * arrays parallel to the controller's parameters, layers and states, so one index serves both
 * sides. advance drives a frame through advance_layer, fire_crossed_events, pick_transition and
 * switch_state. State behaviours and event receivers run in the middle of that and may switch,
 * reset or disable this animator, so reset_serial_ and the layers' own serials are compared after
 * such calls before work goes on.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/blend_weights.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/math/scalar.h"

namespace platform {
namespace {

const char* type_word(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::boolean:
            return "bool";
        case AnimatorParameterType::integer:
            return "int";
        case AnimatorParameterType::real:
            return "float";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Caches the behaviours that want to apply root motion themselves, which spares advance a
// dynamic_cast over the components each frame. The component count is stored with the list, and
// advance scans again when the count differs.
void Animator::find_root_motion_takers() {
    const auto& components = game_object().components();
    components_scanned_ = components.size();
    root_motion_takers_.clear();
    for (const auto& component : components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (behaviour && behaviour != this && behaviour->handles_animator_move())
            root_motion_takers_.push_back(behaviour);
    }
}

void Animator::awake() {
    find_root_motion_takers();
    // Binding now gives the parameters their slots, so values set before the first advance are
    // kept rather than ignored for want of a controller.
    resolve_controller();
    if (Engine* engine = Engine::current()) {
        if (auto* system = engine->find_system<AnimationSystem>()) system->add(*this);
    }
}

void Animator::on_enable() {
    // A system added after this animator woke still picks it up.
    if (Engine* engine = Engine::current()) {
        if (auto* system = engine->find_system<AnimationSystem>()) system->add(*this);
    }
}

// Called before each step and each play. A name that finds nothing is looked up again next time,
// so a controller registered late is still picked up, while the log gets one line. Comparing with
// bound_ also catches a controller put straight into the field. True means a controller is bound.
bool Animator::resolve_controller() {
    if (!controller && !controller_name.empty()) {
        controller = find_animator_controller(controller_name);
        if (!controller)
            log_once("controller:" + controller_name,
                     "no animator controller named '" + controller_name + "'");
    }
    if (controller != bound_) bind(controller);
    return bound_ != nullptr;
}

// Binds even when the same controller is passed, so the call restarts its states and parameters.
void Animator::set_controller(std::shared_ptr<const AnimatorController> new_controller) {
    controller = std::move(new_controller);
    bind(controller);
}

// Discards all runtime state and rebuilds it from the new controller; the old states get no exit
// callbacks. The raised reset_serial_ tells an advance or reset further up the call stack that its
// layers are gone. With a null controller the arrays stay empty, so layer_count is 0.
void Animator::bind(std::shared_ptr<const AnimatorController> new_controller) {
    bound_ = std::move(new_controller);
    ++reset_serial_;
    reported_events_.clear();  // keyed by the old controller's events
    values_.clear();
    damp_velocity_.clear();
    layers_.clear();
    behaviours_.clear();
    if (!bound_) return;
    for (const AnimatorParameter& parameter : bound_->parameters)
        values_.push_back(parameter.default_value);
    damp_velocity_.assign(values_.size(), 0.0f);
    std::size_t widest_blend = 1;
    std::size_t most_events = 0;
    for (const AnimatorLayerDef& layer : bound_->layers) {
        LayerRuntime runtime;
        runtime.state = layer.default_state;
        runtime.weight = layer.default_weight;
        layers_.push_back(runtime);
        // behaviours_ is indexed by layer and then by state. Each state gets a list even if it
        // names no behaviours, or the indices would slip. An unregistered name is logged and left
        // out of its list.
        auto& per_state = behaviours_.emplace_back();
        for (const AnimatorStateDef& state : layer.states) {
            auto& list = per_state.emplace_back();
            for (const std::string& name : state.behaviours) {
                if (auto behaviour = create_state_behaviour(name)) {
                    list.push_back(std::move(behaviour));
                } else {
                    log_once("behaviour:" + name, "animator controller '" + bound_->name + "', state '" +
                                                      state.name + "': no state behaviour registered as '" +
                                                      name + "'");
                }
            }
            if (state.is_blend) widest_blend = std::max(widest_blend, state.blend.children.size());
            if (state.is_blend) {
                for (const BlendChild& child : state.blend.children)
                    most_events = std::max(most_events, child.clip.events.size());
            } else {
                most_events = std::max(most_events, state.clip.events.size());
            }
        }
    }
    // One slot per child of the widest blend in the controller, so every blend state can share
    // this buffer without resizing it.
    blend_scratch_.assign(widest_blend, 0.0f);
    // A step crosses each event of one clip at most once, unless a looping clip wraps (rare; the list
    // then grows once): sized here, a clip's first event mid-game touches no heap.
    event_scratch_.reserve(most_events);
}

// The key, not the text, decides what counts as a repeat. The set belongs to this animator and
// bind does not clear it, so a key stays silent after a controller change too.
void Animator::log_once(const std::string& key, const std::string& text) const {
    if (!logged_.insert(key).second) return;
    log("Animator on '" + name() + "': " + text);
}

// Turns a name into an index valid for both values_ and damp_velocity_. Without a controller, or
// with an unknown name or another type, it logs once and returns -1; setters then do nothing and
// getters return false or zero.
int Animator::parameter_index(std::string_view name, AnimatorParameterType type) const {
    if (!bound_) {
        log_once("noctl", "no controller, parameter '" + std::string(name) + "' ignored");
        return -1;
    }
    const int index = bound_->find_parameter(name);
    if (index < 0) {
        log_once("param:" + std::string(name), "unknown parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType actual = bound_->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        log_once("type:" + std::string(name), "parameter '" + std::string(name) + "' is a " +
                                                  type_word(actual) + ", not a " + type_word(type));
        return -1;
    }
    return index;
}

void Animator::set_bool(std::string_view name, bool value) {
    const int i = parameter_index(name, AnimatorParameterType::boolean);
    if (i >= 0) values_[static_cast<std::size_t>(i)].bool_value = value;
}

bool Animator::get_bool(std::string_view name) const {
    const int i = parameter_index(name, AnimatorParameterType::boolean);
    return i >= 0 && values_[static_cast<std::size_t>(i)].bool_value;
}

void Animator::set_int(std::string_view name, int value) {
    const int i = parameter_index(name, AnimatorParameterType::integer);
    if (i >= 0) values_[static_cast<std::size_t>(i)].int_value = value;
}

int Animator::get_int(std::string_view name) const {
    const int i = parameter_index(name, AnimatorParameterType::integer);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].int_value : 0;
}

void Animator::set_float(std::string_view name, float value) {
    const int i = parameter_index(name, AnimatorParameterType::real);
    if (i < 0) return;
    values_[static_cast<std::size_t>(i)].float_value = value;
    // A direct set is a jump, so speed left from earlier damping is dropped; otherwise the next
    // damped call would carry on with it.
    damp_velocity_[static_cast<std::size_t>(i)] = 0.0f;
}

// Moves the value one step towards the target, so the caller repeats it each frame. The velocity
// is kept per parameter between calls, which keeps the motion smooth when the target changes.
void Animator::set_float(std::string_view name, float value, float damp_time, float dt) {
    const int i = parameter_index(name, AnimatorParameterType::real);
    if (i < 0) return;
    const auto index = static_cast<std::size_t>(i);
    values_[index].float_value =
        smooth_damp(values_[index].float_value, value, damp_velocity_[index], damp_time, dt);
}

float Animator::get_float(std::string_view name) const {
    const int i = parameter_index(name, AnimatorParameterType::real);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].float_value : 0.0f;
}

int Animator::layer_count() const {
    return static_cast<int>(layers_.size());
}

// Cuts to a state with no fade. Without a controller there are no layers, so the range test also
// keeps bound_ from being read while null. Playing the current state restarts it, with its exit
// and enter callbacks.
bool Animator::play(std::string_view state_name, int layer) {
    resolve_controller();
    if (layer < 0 || layer >= layer_count()) {
        log("Animator on '" + name() + "': play('" + std::string(state_name) + "') on missing layer " +
            std::to_string(layer));
        return false;
    }
    const int state = bound_->layers[static_cast<std::size_t>(layer)].find_state(state_name);
    if (state < 0) {
        log("Animator on '" + name() + "': play: no state '" + std::string(state_name) + "' on layer " +
            std::to_string(layer));
        return false;
    }
    switch_state(layer, state, 0.0f);
    return true;
}

// During a fade this already describes the state being faded to, because switch_state replaces the
// state at once. A missing layer gives a default info.
AnimatorStateInfo Animator::current_state(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layer_count()) return info;
    const LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    const AnimatorStateDef& state =
        bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(runtime.state)];
    info.name = state.name;
    info.tag = state.tag;
    info.normalized_time = runtime.normalized_time;
    info.loop = state.loops();
    return info;
}

bool Animator::is_in_transition(int layer) const {
    if (layer < 0 || layer >= layer_count()) return false;
    const LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    // A cut has duration 0, and 0 < 0 is false, so it does not count as a transition. That also
    // keeps transition_progress from dividing by zero.
    return runtime.fade_elapsed < runtime.fade_duration;
}

float Animator::transition_progress(int layer) const {
    if (!is_in_transition(layer)) return 1.0f;
    const LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    // With 0.1 s elapsed of a 0.25 s fade this gives 0.4; outside a fade the method returns 1.
    return runtime.fade_elapsed / runtime.fade_duration;
}

void Animator::set_layer_weight(int layer, float weight) {
    if (layer < 0 || layer >= layer_count()) return;
    layers_[static_cast<std::size_t>(layer)].weight = clamp01(weight);
}

float Animator::layer_weight(int layer) const {
    if (layer < 0 || layer >= layer_count()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

// A negative speed becomes 0, which holds the clips in place. Fades and transition conditions go
// on being processed, since advance does not stop for it.
void Animator::set_speed(float value) {
    speed_ = value > 0.0f ? value : 0.0f;  // NaN reads as 0 too
}

// Runs the exit callbacks while the old parameter values are still readable, then puts layers,
// parameters, damping and root motion back to the controller's defaults. Enter callbacks are not
// run from here.
void Animator::reset_to_defaults() {
    if (!bound_) return;
    const unsigned serial = ++reset_serial_;
    // Exit fires so a state's clean-up (a reaction clearing its flag) is not lost with the object.
    for (int layer = 0; layer < layer_count(); ++layer) {
        exit_layer_state(layer);
        // The nested call has already set everything up again, and finishing this one would
        // overwrite what came after it.
        if (reset_serial_ != serial) return;  // an exit callback rebound or reset us
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerRuntime& runtime = layers_[i];
        // The serial must outlive the replacement of the struct and move on by one. If it fell
        // back to its initial value, a caller holding that same number would take the layer for
        // unchanged.
        const unsigned layer_serial = runtime.serial + 1;
        runtime = LayerRuntime{};
        runtime.serial = layer_serial;
        runtime.state = bound_->layers[i].default_state;
        runtime.weight = bound_->layers[i].default_weight;
    }
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i] = bound_->parameters[i].default_value;
    std::fill(damp_velocity_.begin(), damp_velocity_.end(), 0.0f);
    delta_position_ = Vec3(0.0f);
}

void Animator::enter_layer_state(int layer) {
    LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    // Set before the callbacks, so that if one of them calls play, this state gets its exit
    // callbacks.
    runtime.entered = true;
    const unsigned serial = runtime.serial;
    auto& list = behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(runtime.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->on_state_enter(*this, layer);
        // A callback may have moved the layer to another state. The remaining behaviours belong to
        // the state that was left, so they are not told of an entry. The size is tested first
        // because a rebind can remove the layer.
        if (layers_.size() <= static_cast<std::size_t>(layer) ||
            layers_[static_cast<std::size_t>(layer)].serial != serial)
            return;
    }
}

void Animator::exit_layer_state(int layer) {
    LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    // Exit is paired with enter: a state not yet entered gets no exit. The flag is cleared before
    // the callbacks, so a play from inside one does not run the exits a second time.
    if (!runtime.entered) return;
    runtime.entered = false;
    const unsigned serial = runtime.serial;
    auto& list = behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(runtime.state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->on_state_exit(*this, layer);
        if (layers_.size() <= static_cast<std::size_t>(layer) ||
            layers_[static_cast<std::size_t>(layer)].serial != serial)
            return;
    }
}

// Leaves the current state, installs the new one and enters it. If an exit callback switches or
// resets the layer itself, its choice stands and this switch is dropped with false. Layer and
// state must already be valid indices.
bool Animator::switch_state(int layer, int state, float fade_seconds) {
    const unsigned before = layers_[static_cast<std::size_t>(layer)].serial;
    const unsigned reset_before = reset_serial_;
    exit_layer_state(layer);
    // reset_serial_ has to be compared first: after a rebind the layer may no longer exist, and
    // the short circuit avoids indexing it.
    if (reset_serial_ != reset_before || layers_[static_cast<std::size_t>(layer)].serial != before)
        return false;
    LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    runtime.state = state;
    runtime.normalized_time = 0.0f;
    // Makes the first step include its starting point, so an event at time 0 fires.
    runtime.fresh = true;
    runtime.fade_duration = fade_seconds;
    runtime.fade_elapsed = 0.0f;
    // Raised before entering, so enter callbacks run under the new serial and code still working
    // on the old state sees that it has ended.
    ++runtime.serial;
    enter_layer_state(layer);
    return true;
}

// Asked after callbacks: true while the layer exists, has not been switched or reset since the
// serial was taken, and the animator is active and enabled. The bounds test must come before the
// index.
bool Animator::still_running(int layer, unsigned serial) const {
    return static_cast<std::size_t>(layer) < layers_.size() &&
           layers_[static_cast<std::size_t>(layer)].serial == serial && is_active_and_enabled();
}

void Animator::advance(float scaled_delta) {
    // Cleared ahead of the early return, so a paused or scripted frame reports no movement instead
    // of the last step's.
    delta_position_ = Vec3(0.0f);
    last_update_seconds_ = scaled_delta;
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(scaled_delta > 0.0f) || scripted_) return;
    if (!resolve_controller()) return;
    const unsigned reset_serial = reset_serial_;
    for (int layer = 0; layer < layer_count(); ++layer) {
        advance_layer(layer, scaled_delta);
        // A callback rebound, reset or disabled the animator. The remaining layers are skipped,
        // and so is this frame's root motion.
        if (reset_serial_ != reset_serial || !is_active_and_enabled()) return;
    }

    bool handled = false;
    if (game_object().components().size() != components_scanned_) find_root_motion_takers();
    for (Behaviour* behaviour : root_motion_takers_) {
        if (!behaviour->is_active_and_enabled()) continue;
        // One active taker is enough to switch off the built-in movement below, whether or not it
        // moves the object. Several takers are each called.
        handled = true;
        behaviour->on_animator_move();
    }
    if (!handled && apply_root_motion && delta_position_ != Vec3(0.0f)) {
        Transform& t = transform();
        t.set_position(t.position() + delta_position_);
    }
}

// One step of one layer: enter the state if that is still due, work out the playback rate, move
// the time on, raise the events passed, then take at most one transition. Time left over after a
// transition is not carried into the new state.
void Animator::advance_layer(int layer, float scaled_delta) {
    const auto index = static_cast<std::size_t>(layer);
    const AnimatorLayerDef& def = bound_->layers[index];
    if (!layers_[index].entered) {
        const unsigned serial = layers_[index].serial;
        enter_layer_state(layer);
        if (!still_running(layer, serial)) return;
    }
    LayerRuntime& runtime = layers_[index];
    const unsigned serial = runtime.serial;
    const AnimatorStateDef& state = def.states[static_cast<std::size_t>(runtime.state)];

    // Normalised rate (clip lengths per second) and root motion, both weighted over a blend's clips.
    float rate = 0.0f;
    Vec3 root_rate(0.0f);
    const AnimationClip* dominant = &state.clip;
    if (state.is_blend) {
        const BlendTree& blend = state.blend;
        const Vec2 point(
            values_[static_cast<std::size_t>(blend.parameter_x)].float_value,
            blend.dimensions == 2 ? values_[static_cast<std::size_t>(blend.parameter_y)].float_value : 0.0f);
        compute_blend_weights(blend, point, blend_scratch_);
        // Below any weight of zero or more, so the first child is taken even at weight 0. On equal
        // weights the earlier child stays dominant.
        float best = -1.0f;
        for (std::size_t i = 0; i < blend.children.size(); ++i) {
            const AnimationClip& clip = blend.children[i].clip;
            const float w = blend_scratch_[i];
            // The clips of a blend share one normalised time, so clips of different length stay in
            // phase. At speed 1, lengths of 1 s and 0.5 s with weight 0.5 each give 0.5 + 1.0 =
            // 1.5 cycles per second.
            rate += w * clip.speed / clip.length;
            root_rate += w * clip.speed * clip.root_motion;
            if (w > best) {
                best = w;
                dominant = &clip;
            }
        }
    } else {
        rate = state.clip.speed / state.clip.length;
        root_rate = state.clip.speed * state.clip.root_motion;
    }

    const float from = runtime.normalized_time;
    // The time is not wrapped at 1: on a looping clip 2.25 means a quarter into the third cycle.
    // Event crossing and exit times both count on this running value.
    const float to = from + scaled_delta * speed_ * rate;
    const bool inclusive = runtime.fresh;
    runtime.normalized_time = to;
    runtime.fresh = false;
    // Fades run on the scaled frame time alone; speed_ does not shorten or stretch them.
    if (runtime.fade_elapsed < runtime.fade_duration) runtime.fade_elapsed += scaled_delta;
    // Upper layers animate the body in place; only the base layer carries it.
    if (layer == 0) delta_position_ += transform().transform_direction(root_rate * (scaled_delta * speed_));

    // Only the heaviest clip of a blend raises events, so a walk / run mix does not double footsteps.
    fire_crossed_events(layer, *dominant, from, to, inclusive);
    // A receiver may have switched this layer or disabled the animator. Picking a transition now
    // would act on a state that has only just begun.
    if (!still_running(layer, serial)) return;

    if (const AnimatorTransition* transition = pick_transition(layer, false)) {
        switch_state(layer, transition->to, transition->duration);
    }
}

// Collects the events in the step from `from` to `to`, sorts them by time and dispatches them. The
// end point belongs to the step; the start point does so just when inclusive is set, so an event
// on the border between two steps fires once.
void Animator::fire_crossed_events(int layer, const AnimationClip& clip, float from, float to,
                                   bool inclusive) {
    if (clip.events.empty() || to <= from) return;
    event_scratch_.clear();
    for (const AnimationEvent& event : clip.events) {
        if (!clip.loop) {
            const bool crossed = (inclusive ? event.time >= from : event.time > from) && event.time <= to;
            if (crossed) event_scratch_.push_back({event.time, &event});
            continue;
        }
        // Every cycle k whose copy k + time lies in the stepped interval, so a long step that wraps
        // several times fires once per wrap.
        double k = std::ceil(static_cast<double>(from) - event.time);
        // An event at time 1 with `from` at 0 gives k = -1, a copy at 0 from a cycle that was not
        // played.
        if (k < 0.0) k = 0.0;
        for (; k + event.time <= to; k += 1.0) {
            const double at = k + event.time;
            // A copy exactly at `from` was raised by the step that ended there, unless the state
            // is fresh.
            if (at < from || (!inclusive && at == from)) continue;
            event_scratch_.push_back({static_cast<float>(at), &event});
        }
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (the lists are a few long).
    for (std::size_t i = 1; i < event_scratch_.size(); ++i) {
        // Copies were gathered event by event, so wraps leave them out of order: events at 0.2 and
        // 0.8 over a step from 0 to 1.3 arrive as 0.2, 1.2, 0.8.
        const PendingEvent pending = event_scratch_[i];
        std::size_t j = i;
        for (; j > 0 && event_scratch_[j - 1].at > pending.at; --j)
            event_scratch_[j] = event_scratch_[j - 1];
        event_scratch_[j] = pending;
    }
    const unsigned serial = layers_[static_cast<std::size_t>(layer)].serial;
    // Receivers cannot advance this animator, so the scratch list stays valid while they run.
    for (std::size_t i = 0; i < event_scratch_.size(); ++i) {
        dispatch_event(*event_scratch_[i].event);
        // Events still waiting belong to a state that has been left, so they are dropped.
        if (!still_running(layer, serial)) return;
    }
}

namespace {
// Integer parameters compare exactly; float ones as written in the controller (no tolerance).
template <class T>
bool compare(ConditionMode mode, T value, T threshold) {
    switch (mode) {
        case ConditionMode::greater:
            return value > threshold;
        case ConditionMode::less:
            return value < threshold;
        case ConditionMode::equals:
            return value == threshold;
        case ConditionMode::not_equals:
            return value != threshold;
        // The two boolean modes are answered by condition_holds before it gets here.
        default:
            return false;
    }
}
}  // namespace

// The boolean modes look at bool_value alone. For the others the parameter's type decides which
// value is compared with which threshold.
bool Animator::condition_holds(const TransitionCondition& condition) const {
    const AnimatorParameterValue& value = values_[static_cast<std::size_t>(condition.parameter)];
    const AnimatorParameterType type = bound_->parameters[static_cast<std::size_t>(condition.parameter)].type;
    switch (condition.mode) {
        case ConditionMode::if_true:
            return value.bool_value;
        case ConditionMode::if_false:
            return !value.bool_value;
        default:
            break;
    }
    if (type == AnimatorParameterType::integer) {
        return compare(condition.mode, value.int_value, condition.int_threshold);
    }
    return compare(condition.mode, value.float_value, condition.threshold);
}

// The first match in the controller's order wins, so that order is the priority. A negative `from`
// matches any state, and may restart the current one just when can_transition_to_self is set.
const AnimatorTransition* Animator::pick_transition(int layer, bool ignore_exit_time) const {
    const LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
    for (const AnimatorTransition& transition : bound_->layers[static_cast<std::size_t>(layer)].transitions) {
        if (transition.from >= 0 && transition.from != runtime.state) continue;
        if (transition.from < 0 && transition.to == runtime.state && !transition.can_transition_to_self)
            continue;
        // Compared with the unwrapped time: an exit time of 0.75 stays met at 1.1, in the next
        // cycle of a loop, so conditions that come true later still let the transition through.
        if (transition.has_exit_time && !ignore_exit_time && runtime.normalized_time < transition.exit_time)
            continue;
        // With no conditions all_of is true, so such a transition goes as soon as its exit time,
        // if it has one, is reached.
        const bool all = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                                     [this](const TransitionCondition& c) { return condition_holds(c); });
        if (all) return &transition;
    }
    return nullptr;
}

// Calls the operation named like the event on every active, enabled behaviour of this object that
// declares one and can take the argument. Routines are passed over.
void Animator::dispatch_event(const AnimationEvent& event) {
    bool received = false;
    const auto& components = game_object().components();
    // By index with the size read again each time, because a receiver may add components during
    // the walk.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
        if (!behaviour || !behaviour->is_active_and_enabled()) continue;
        const OperationInfo* operation = behaviour->type().find_operation(event.name);
        if (!operation || operation->is_routine || !operation->call) continue;
        const OperationArg::Kind wanted = operation->arg_kind;
        const OperationArg::Kind given = event.argument.kind;
        // An operation without a parameter accepts an event with any argument.
        if (wanted == OperationArg::Kind::none || wanted == given) {
            received = true;
            operation->call(*behaviour, event.argument);
        } else if (wanted == OperationArg::Kind::real && given == OperationArg::Kind::integer) {
            // Widened in a copy, since the event belongs to the shared controller: an integer 3
            // arrives as 3.0. A real argument is not narrowed for an integer operation and ends in
            // the mismatch branch.
            OperationArg widened = event.argument;
            widened.kind = OperationArg::Kind::real;
            widened.float_value = static_cast<float>(event.argument.int_value);
            received = true;
            operation->call(*behaviour, widened);
        } else {
            // Keyed by event and component type, so a looping clip logs each mismatch once. The
            // null type below stands for an event with no receiver.
            if (reported_events_.insert({&event, &behaviour->type()}).second) {
                log("Animator on '" + name() + "': event '" + event.name +
                    "' carries the wrong argument for " + behaviour->type().name + "." + event.name);
            }
            received = true;  // it has a receiver; the mismatch is logged on its own
        }
    }
    if (!received && reported_events_.insert({&event, nullptr}).second)
        log("Animator on '" + name() + "': event '" + event.name + "' has no receiver");
}

}  // namespace platform
