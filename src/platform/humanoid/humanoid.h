#pragma once
// The humanoid on a character's root: one reference per bone (declared, so a copy's references point
// at the copy's own bones) and the procedural pose, written in the animation slot by the
// HumanoidPoseSystem after the animators advanced. After-update code (the spine bend while aiming, the
// ragdoll blend) therefore overrides this frame's pose, and the next frame's pose overwrites it.
//
// The pose is written only while the object's animator is enabled and the bones are animated: a
// disabled animator freezes the pose, and dynamic bone bodies (a ragdoll) or set_pose_driven(false)
// leave the bones to whoever moves them.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/humanoid/human_bone.h"
#include "platform/humanoid/humanoid_pose.h"
#include "platform/math/types.h"

namespace platform {

class Animator;
class Humanoid;

using HumanoidBoneField = Ref<Transform> Humanoid::*;
// The member holding each bone, in HumanBone order.
const std::array<HumanoidBoneField, k_human_bone_count>& humanoid_bone_fields();

class Humanoid : public Behaviour {
    BOROUGH_COMPONENT(Humanoid)
public:
    Ref<Transform> hips, spine, chest, neck, head;
    Ref<Transform> left_shoulder, left_upper_arm, left_lower_arm, left_hand;
    Ref<Transform> right_shoulder, right_upper_arm, right_lower_arm, right_hand;
    Ref<Transform> left_upper_leg, left_lower_leg, left_foot, left_toes;
    Ref<Transform> right_upper_leg, right_lower_leg, right_foot, right_toes;

    // Local bone positions the pose keeps (after a ragdoll moved them); taken from the bones on the
    // first pose when not set.
    std::array<Vec3, k_human_bone_count> rest_positions{};
    bool has_rest_pose = false;
    // Body size relative to 1.8 m: scales the hips' drop when crouching, sitting or lying.
    float height_scale = 1.0f;
    bool pose_driven = true;

    static void declare(auto& t) {
        const auto& fields = humanoid_bone_fields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            t.field(std::string(human_bone_name(static_cast<HumanBone>(i))), fields[i]);
        t.field("rest_positions", &Humanoid::rest_positions);
        t.field("has_rest_pose", &Humanoid::has_rest_pose);
        t.field("height_scale", &Humanoid::height_scale);
        t.field("pose_driven", &Humanoid::pose_driven);
    }

    // The bone's transform, or null when the skeleton lacks it (or it was destroyed).
    Transform* bone(HumanBone which) const;
    void set_bone(HumanBone which, Transform* transform);
    // Takes the bones' current local positions as the rest pose.
    void capture_rest_pose();

    void set_pose_driven(bool driven) { pose_driven = driven; }
    // The hips' body is dynamic: physics, not the pose, moves the bones.
    bool is_ragdolled() const;

    // Writes this frame's pose from the animator (the pose system calls it in the animation slot).
    void apply_pose();
    const Pose& last_pose() const { return pose_; }

    void on_enable() override;

private:
    Animator* find_animator();
    void resolve_parameters(const AnimatorController& controller);
    void resolve_state(const AnimatorController& controller, std::string_view state_name);
    void read_input(const Animator& animator, PoseInput& input);

    struct ParameterPresence {
        bool forward = false, turn = false, jump = false, on_ground = false, crouch = false;
        bool has_gun = false, has_short_guns = false, has_big_guns = false;
        bool death = false, sit_in_car = false, drive_car = false, fly = false;
        bool get_up_from_belly = false;
    };

    Ref<Animator> animator_;
    // Held so a replaced controller cannot be freed and its address reused by the next one.
    std::shared_ptr<const AnimatorController> resolved_controller_;
    ParameterPresence present_;
    // The classified state: its name's characters live in the controller, so the pointer identifies it.
    const char* resolved_state_ = nullptr;
    PoseKind state_kind_ = PoseKind::locomotion;
    AimMode state_aim_ = AimMode::none;
    bool state_from_belly_ = false;
    std::array<Strike, k_max_strikes> state_strikes_{};
    std::size_t state_strike_count_ = 0;
    Pose pose_{};
    PoseInput last_input_{};
    bool has_last_input_ = false;
    PoseInput fade_from_{};
    bool has_fade_from_ = false;
};

}  // namespace platform
