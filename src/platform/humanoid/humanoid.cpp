/*
 * Turns the animator's current state and parameters into local bone transforms, one frame per
 * apply_pose call. That call checks that the pose may be written, looks up the parameters when the
 * controller changed, gathers a PoseInput, has compute_pose turn it into rotations, blends with
 * the state left during a cross-fade and writes the bones. What follows from a state's name is
 * worked out once and kept until the name's address changes. read_input therefore needs
 * resolve_parameters to have run for the same controller.
 */
#include "platform/humanoid/humanoid.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/physics/rigid_body.h"

namespace platform {

// The order must follow HumanBone: bone() and set_bone() index this by enum value, and declare()
// pairs entry i with the name of bone i.
const std::array<HumanoidBoneField, k_human_bone_count>& humanoid_bone_fields() {
    static constexpr std::array<HumanoidBoneField, k_human_bone_count> fields = {
        &Humanoid::hips,
        &Humanoid::spine,
        &Humanoid::chest,
        &Humanoid::neck,
        &Humanoid::head,
        &Humanoid::left_shoulder,
        &Humanoid::left_upper_arm,
        &Humanoid::left_lower_arm,
        &Humanoid::left_hand,
        &Humanoid::right_shoulder,
        &Humanoid::right_upper_arm,
        &Humanoid::right_lower_arm,
        &Humanoid::right_hand,
        &Humanoid::left_upper_leg,
        &Humanoid::left_lower_leg,
        &Humanoid::left_foot,
        &Humanoid::left_toes,
        &Humanoid::right_upper_leg,
        &Humanoid::right_lower_leg,
        &Humanoid::right_foot,
        &Humanoid::right_toes,
    };
    return fields;
}

Transform* Humanoid::bone(HumanBone which) const {
    const std::size_t index = bone_index(which);
    if (index >= k_human_bone_count) return nullptr;
    return (this->*humanoid_bone_fields()[index]).get();
}

void Humanoid::set_bone(HumanBone which, Transform* transform) {
    const std::size_t index = bone_index(which);
    // A value outside the enum is dropped silently, matching bone(), which returns null for it.
    if (index < k_human_bone_count) this->*humanoid_bone_fields()[index] = transform;
}

void Humanoid::capture_rest_pose() {
    for (std::size_t i = 0; i < k_human_bone_count; ++i) {
        // A missing bone keeps the rest position it had, zero by default, yet the flag below is
        // still set. A bone attached later needs another capture.
        if (const Transform* t = bone(static_cast<HumanBone>(i))) rest_positions[i] = t->local_position();
    }
    has_rest_pose = true;
}

// The hips' body alone decides for the whole skeleton. Without hips, or without a body on them,
// the answer is false and the pose goes on being written.
bool Humanoid::is_ragdolled() const {
    const Transform* h = bone(HumanBone::hips);
    if (!h) return false;
    const RigidBody* body = h->game_object().get_component<RigidBody>();
    return body && !body->is_kinematic();
}

void Humanoid::on_enable() {
    // Joins on every enable, so a pose system added after this humanoid woke still picks it up.
    if (Engine* engine = Engine::current()) {
        if (auto* system = engine->find_system<HumanoidPoseSystem>()) system->add(*this);
    }
}

Animator* Humanoid::find_animator() {
    Animator* animator = animator_.get();
    if (!animator) {
        // Repeated on each call until an animator is found, so one added later is still picked up.
        animator = get_component<Animator>();
        animator_ = animator;
    }
    return animator;
}

void Humanoid::resolve_parameters(const AnimatorController& controller) {
    // A parameter counts as present only with the expected type. A "Jump" declared as a boolean
    // reads as absent, and read_input uses its default.
    const auto has = [&controller](std::string_view name, AnimatorParameterType type) {
        const int i = controller.find_parameter(name);
        return i >= 0 && controller.parameters[static_cast<std::size_t>(i)].type == type;
    };
    using T = AnimatorParameterType;
    present_.forward = has("Forward", T::real);
    present_.turn = has("Turn", T::real);
    present_.jump = has("Jump", T::real);
    present_.on_ground = has("OnGround", T::boolean);
    present_.crouch = has("Crouch", T::boolean);
    present_.has_gun = has("has_gun", T::boolean);
    present_.has_short_guns = has("has_short_guns", T::boolean);
    present_.has_big_guns = has("has_big_guns", T::boolean);
    present_.death = has("Death", T::boolean);
    present_.sit_in_car = has("Sit_Idle_In_Car", T::boolean);
    present_.drive_car = has("drive_car", T::boolean);
    present_.fly = has("Fly", T::boolean);
    present_.get_up_from_belly = has("GetUpFromBelly", T::boolean);
    // Makes the next read_input classify the state again, this time against the new controller.
    resolved_state_ = nullptr;
}

void Humanoid::resolve_state(const AnimatorController& controller, std::string_view state_name) {
    // Only the address matters here: read_input compares it and does not read characters through
    // it.
    resolved_state_ = state_name.data();
    const int index = controller.layers.empty() ? -1 : controller.layers[0].find_state(state_name);
    const AnimatorStateDef* state =
        index >= 0 ? &controller.layers[0].states[static_cast<std::size_t>(index)] : nullptr;
    const std::string_view tag = state ? std::string_view(state->tag) : std::string_view();
    state_kind_ = classify_state(state_name, tag);
    // "BigGuns" is tested first, so a name holding both words aims as big_guns.
    state_aim_ = state_name.find("BigGuns") != std::string_view::npos     ? AimMode::big_guns
                 : state_name.find("ShortGuns") != std::string_view::npos ? AimMode::short_guns
                                                                          : AimMode::none;
    state_from_belly_ = state_name.find("Belly") != std::string_view::npos;
    // Old entries stay in the array; the zero count is what keeps them from being used.
    state_strike_count_ = 0;
    if (state_kind_ != PoseKind::melee) return;
    if (state && !state->is_blend)
        state_strike_count_ = strikes_from_events(state->clip.events, state_strikes_);
    // A blend state, or a clip whose events name no blow, still gets one strike. "PunchLeft"
    // yields the left hand at time 0.5.
    if (state_strike_count_ == 0) {
        state_strikes_[0] = strike_from_name(state_name);
        state_strike_count_ = 1;
    }
}

void Humanoid::read_input(const Animator& animator, PoseInput& in) {
    const AnimatorStateInfo state = animator.current_state(0);
    if (state.name.data() != resolved_state_) {
        // The state left is held where it was while the animator reports a cross-fade.
        fade_from_ = last_input_;
        // False on the very first pose: there is nothing to fade from, so the first state shows at
        // once.
        has_fade_from_ = has_last_input_;
        resolve_state(*resolved_controller_, state.name);
    }
    in.kind = state_kind_;
    in.normalized_time = state.normalized_time;
    in.strikes = state_strikes_;
    in.strike_count = state_strike_count_;
    in.from_belly = state_from_belly_;

    const ParameterPresence& p = present_;
    in.forward = p.forward ? animator.get_float("Forward") : 0.0f;
    in.turn = p.turn ? animator.get_float("Turn") : 0.0f;
    in.jump = p.jump ? animator.get_float("Jump") : 0.0f;
    // A missing OnGround reads as grounded, unlike the other bools, which default to false.
    // Otherwise a controller without it would hold the airborne pose for good.
    in.on_ground = !p.on_ground || animator.get_bool("OnGround");
    in.crouch = p.crouch && animator.get_bool("Crouch");

    const bool big = p.has_big_guns && animator.get_bool("has_big_guns");
    const bool small = (p.has_short_guns && animator.get_bool("has_short_guns")) ||
                       (p.has_gun && animator.get_bool("has_gun"));
    in.reloading = false;
    for (int layer = 1; layer < animator.layer_count() && !in.reloading; ++layer)
        in.reloading = animator.current_state(layer).name.find("Reload") != std::string_view::npos;
    // The state's name outranks the bools, and big outranks small: a "ShortGuns" state with
    // has_big_guns set still aims as short_guns.
    in.aim = state_aim_ != AimMode::none ? state_aim_
             : big                       ? AimMode::big_guns
             : small                     ? AimMode::short_guns
                                         : AimMode::none;

    // Bools that hold a whole-body pose whatever the base state shows.
    if (in.kind == PoseKind::locomotion) {
        if ((p.sit_in_car && animator.get_bool("Sit_Idle_In_Car")) ||
            (p.drive_car && animator.get_bool("drive_car")))
            in.kind = PoseKind::sitting;
        else if (p.fly && animator.get_bool("Fly"))
            in.kind = PoseKind::flying;
    }
    if (in.kind == PoseKind::get_up && p.get_up_from_belly && animator.get_bool("GetUpFromBelly"))
        in.from_belly = true;
    // A knockdown state keeps its own fall; any other state of a dead body lies at once.
    if (in.kind != PoseKind::get_up && in.kind != PoseKind::knockdown && p.death &&
        animator.get_bool("Death")) {
        in.kind = PoseKind::knockdown;
        // Makes compute_pose lie flat at once. The state's normalised time belongs to some other
        // motion here and would give a meaningless fall.
        in.dead = true;
    }
}

void Humanoid::apply_pose() {
    if (!pose_driven || is_ragdolled()) return;
    Animator* animator = find_animator();
    if (!animator || !animator->is_active_and_enabled() || !animator->has_controller() ||
        !animator->controller)
        return;
    // Must come before read_input, which dereferences resolved_controller_ and relies on present_.
    if (resolved_controller_ != animator->controller) {
        resolved_controller_ = animator->controller;
        resolve_parameters(*resolved_controller_);
    }
    // Must come before the bones are written below: a capture after that would take the hips'
    // offset as part of the rest position.
    if (!has_rest_pose) capture_rest_pose();

    PoseInput input;
    read_input(*animator, input);
    compute_pose(input, height_scale, pose_);
    // Both poses are computed in full, then mixed by w, where 0 is the old state and 1 the new.
    // With w at 0.25, a hips offset going from -0.4 to 0 gives -0.3.
    if (has_fade_from_ && animator->is_in_transition(0)) {
        Pose from;
        compute_pose(fade_from_, height_scale, from);
        const float w = animator->transition_progress(0);
        for (std::size_t i = 0; i < k_human_bone_count; ++i)
            pose_.rotation[i] = glm::slerp(from.rotation[i], pose_.rotation[i], w);
        pose_.hips_offset = from.hips_offset + (pose_.hips_offset - from.hips_offset) * w;
    }
    // The unblended input is kept, so the next state change fades from this state's own pose.
    last_input_ = input;
    has_last_input_ = true;

    for (std::size_t i = 0; i < k_human_bone_count; ++i) {
        Transform* t = bone(static_cast<HumanBone>(i));
        if (!t) continue;
        t->set_local_rotation(pose_.rotation[i]);
        // Starting from the rest position, not the current one, keeps the hips' offset from piling
        // up frame after frame.
        Vec3 position = rest_positions[i];
        if (i == bone_index(HumanBone::hips)) position += pose_.hips_offset;
        t->set_local_position(position);
    }
}

}  // namespace platform
