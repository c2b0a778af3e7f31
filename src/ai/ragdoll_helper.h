#pragma once
// Switches a humanoid between its animated body (the animator drives the skeleton; the root's own
// rigid body and capsule carry it) and its ragdoll (animator off, the bone bodies under the skeleton
// fall), and blends a ragdoll back into a get-up animation. On every AI character (tag containing
// "Enemy") and on the player (tag "Player").
//
// Sections (and the files that hold them):
//   ragdoll_helper.cpp           start-up, switch-on/off, the `ragdolled` property, kinematic switch,
//                                the delayed operations
//   ragdoll_blend.cpp            the blend back to animation (after-update)
//   ragdoll_collision.cpp        what a body striking the character does (speed thresholds, harm)

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/humanoid/human_bone.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"

namespace ai {

class EnemySubscribe;
class Generic_Health_System;

enum class RagdollState : std::int32_t { animated = 0, ragdolled = 1, blendToAnim = 2 };

// One transform of the character's hierarchy and its world pose when the ragdoll ended.
struct BodyPart {
    platform::Ref<platform::Transform> transform;
    platform::Vec3 storedPosition{0.0f};
    platform::Quat storedRotation = platform::k_identity;

    static void declare_fields(auto& r) {
        r.field("transform", &BodyPart::transform);
        r.field("storedPosition", &BodyPart::storedPosition);
        r.field("storedRotation", &BodyPart::storedRotation);
    }
};

// Speeds (m/s) of a body striking an AI character and the harm each band does.
inline constexpr float k_knock_down_speed = 7.0f;   // above this the character falls
inline constexpr float k_hard_hit_speed = 18.0f;    // from this, 30 harm instead of 15
inline constexpr float k_lethal_hit_speed = 30.0f;  // from this, 100 harm
inline constexpr int k_player_knock_down_harm = 5;

class RagdollHelper : public platform::Behaviour {
    BOROUGH_COMPONENT(RagdollHelper)
public:
    // --- set in the scene (or at construction)
    RagdollState state = RagdollState::animated;
    float ragdollToMecanimBlendTime = 0.5f;      // seconds from the ragdoll pose to the animation
    platform::AudioClip human_collide_car;       // a car strikes an AI character
    float mecanimToGetUpTransitionTime = 0.05f;  // seconds the pose is held while placed and turned

    // --- run-time
    platform::Ref<platform::AudioSource> audio_source;
    float ragdollingEndTime = -100.0f;  // game time the last ragdoll ended
    platform::Vec3 ragdolledHipPosition{0.0f};
    platform::Vec3 ragdolledHeadPosition{0.0f};
    platform::Vec3 ragdolledFeetPosition{0.0f};
    // Every active transform of the hierarchy, root first, depth first; filled at start-up.
    std::vector<BodyPart> bodyParts;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<EnemySubscribe> enemy_script;  // AI characters only
    platform::Ref<platform::CapsuleCollider> enemy_collider;
    platform::Ref<platform::RigidBody> m_rigidbody;
    platform::Ref<Generic_Health_System> health_system;
    bool not_first_time = false;
    std::string must_have_enemy = "Enemy";
    // The bone bodies and bone colliders under the skeleton (the root's first child).
    std::vector<platform::Ref<platform::RigidBody>> components;
    std::vector<platform::Ref<platform::Collider>> colliders;

    // --- the property other subsystems set: true starts a ragdoll (only while animated), false ends
    // one and blends back (only while ragdolled); anything else does nothing.
    bool ragdolled() const { return state != RagdollState::animated; }
    void set_ragdolled(bool value);

    // Bone bodies kinematic (and bone colliders off) when true; simulated with colliders on when false.
    void setKinematic(bool newValue);
    // Collects the bone bodies and colliders from the skeleton.
    void optimised_set_kinematic();
    // After 5 s (damage >= 100) or 3 s, hands `damage` to the character's health: it gets up or dies.
    void recover_ragdoll(int damage);
    // Ends the ragdoll (the player's get-up).
    void player_retrive();
    // Ends the ragdoll 3 s from now (a driver thrown out of a car).
    void ragdoll_to_anim_with_time();
    // Animator layers 1 and 2 back at full weight (2.1 s after an AI character got up).
    void delay();
    // Brain on and a walking pace (a hook for scenes).
    void patrolling_now();

    // --- what attackers call
    // The collision test: a body moving at `speed` (m/s) through `other` struck this character. A
    // vehicle or thrown body above 7 m/s knocks it down; the harm follows the speed bands above.
    void struck_by(platform::Collider& other, float speed);
    // Adds `velocity_change` (m/s) to the whole body: to every bone while ragdolled; before that it is
    // kept and given to every bone when the next ragdoll starts (a blast, a finisher's throw).
    void throw_body(platform::Vec3 velocity_change);

    // By tag: one containing "Enemy" is an AI character, "Player" the player.
    bool is_ai_character() const;
    bool is_player() const;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void late_update() override;  // the blend
    void on_collision_enter(const platform::Collision& collision) override;

    static void declare(auto& t) {
        using R = RagdollHelper;
        t.field("state", &R::state);
        t.field("ragdollToMecanimBlendTime", &R::ragdollToMecanimBlendTime);
        t.field("human_collide_car", &R::human_collide_car);
        t.field("mecanimToGetUpTransitionTime", &R::mecanimToGetUpTransitionTime);
        t.field("must_have_enemy", &R::must_have_enemy);
        t.operation("recover_ragdoll", &R::recover_ragdoll);
        t.operation("player_retrive", &R::player_retrive);
        t.operation("ragdoll_to_anim_with_time", &R::ragdoll_to_anim_with_time);
        t.operation("delay", &R::delay);
        t.operation("patrolling_now", &R::patrolling_now);
    }

private:
    platform::Routine recover_ragdoll_after(int damage);
    void start_ragdoll();
    void end_ragdoll();
    void blend_step();
    void place_root_under_hips();
    void finish_blend();
    platform::Transform* bone(platform::HumanBone which) const;
    platform::Vec3 bone_position(platform::HumanBone which) const;
    platform::Vec3 feet_midpoint(platform::HumanBone left, platform::HumanBone right) const;
    void set_root_layer(const char* layer_name);
    void set_get_up_bools(bool belly, bool back);

    platform::Ref<platform::Humanoid> humanoid_;
    platform::Vec3 pending_throw_{0.0f};  // m/s for the bones of the next ragdoll
    // The placement ray's hits; a surface below more than this many others is missed.
    static constexpr int k_max_ground_hits = 16;
    std::array<platform::RaycastHit, k_max_ground_hits> ground_hits_{};
};

}  // namespace ai
