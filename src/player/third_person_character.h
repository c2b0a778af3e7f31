#pragma once
// Turns a camera-relative move into body motion: keeps the capsule grounded, turns the body, jumps,
// crouches, drives the animator's locomotion parameters and turns root motion into body velocity.
// It also carries the jet-pack flight and the aim-time facing.

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

class ThirdPersonCharacter : public platform::Behaviour {
    BOROUGH_COMPONENT(ThirdPersonCharacter)
public:
    static inline platform::Ref<ThirdPersonCharacter> tp_character;  // first instance wins

    platform::Ref<platform::GameObject> jump_joystick_guide;
    float m_MovingTurnSpeed = 360.0f;      // degrees per second of extra turn at full forward speed
    float m_StationaryTurnSpeed = 180.0f;  // ... when standing
    float m_JumpPower = 12.0f;             // upward speed of a jump, m/s
    float m_GravityMultiplier = 2.0f;      // gravity factor while airborne
    float m_RunCycleLegOffset = 0.2f;      // run-cycle phase that picks the leading jump leg
    float m_MoveSpeedMultiplier = 1.0f;    // factor on root-motion speed (1.3 while running)
    float m_AnimSpeedMultiplier = 1.0f;    // animator speed while moving on the ground
    float m_GroundCheckDistance = 0.3f;    // metres of ground ray below its origin
    float m_OrigGroundCheckDistance = 0.0f;
    platform::Ref<platform::RigidBody> m_Rigidbody;
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<platform::CapsuleCollider> m_Capsule;
    bool m_IsGrounded = false;
    float m_TurnAmount = 0.0f;  // radians
    float m_ForwardAmount = 0.0f;
    platform::Vec3 m_GroundNormal = platform::k_up;
    float m_CapsuleHeight = 0.0f;
    platform::Vec3 m_CapsuleCenter{0.0f};
    bool m_Crouching = false;
    platform::LayerMask ground_layer = 0;  // headroom obstacles for crouching
    static constexpr float k_Half = 0.5f;

    static void declare(auto& t) {
        t.field("jump_joystick_guide", &ThirdPersonCharacter::jump_joystick_guide);
        t.field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed);
        t.field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed);
        t.field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower);
        t.field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier);
        t.field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset);
        t.field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier);
        t.field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier);
        t.field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance);
        t.field("m_OrigGroundCheckDistance", &ThirdPersonCharacter::m_OrigGroundCheckDistance);
        t.field("m_Rigidbody", &ThirdPersonCharacter::m_Rigidbody);
        t.field("m_Animator", &ThirdPersonCharacter::m_Animator);
        t.field("m_Capsule", &ThirdPersonCharacter::m_Capsule);
        t.field("m_IsGrounded", &ThirdPersonCharacter::m_IsGrounded);
        t.field("m_TurnAmount", &ThirdPersonCharacter::m_TurnAmount);
        t.field("m_ForwardAmount", &ThirdPersonCharacter::m_ForwardAmount);
        t.field("m_GroundNormal", &ThirdPersonCharacter::m_GroundNormal);
        t.field("m_CapsuleHeight", &ThirdPersonCharacter::m_CapsuleHeight);
        t.field("m_CapsuleCenter", &ThirdPersonCharacter::m_CapsuleCenter);
        t.field("m_Crouching", &ThirdPersonCharacter::m_Crouching);
        t.field("ground_layer", &ThirdPersonCharacter::ground_layer);
        t.operation("default_player_rot_pos", &ThirdPersonCharacter::default_player_rot_pos);
    }

    void awake() override;
    void start() override;
    void on_animator_move() override;
    bool handles_animator_move() const override { return true; }

    // A world-space move (length 1 for a full walk, 2 for a straight run), called on the physics step.
    void Move(platform::Vec3 move, bool crouch, bool jump);
    // The body keeps only its yaw.
    void default_player_rot_pos();

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    bool headroom_blocked() const;
    void UpdateAnimator(platform::Vec3 move);
};

// The animator's base-layer states in which a jump may start.
bool is_grounded_state(const platform::Animator& animator);
