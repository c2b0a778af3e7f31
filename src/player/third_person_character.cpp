/*
 * Turns a world-space move vector and the crouch and jump flags into heading, velocity, capsule
 * size and animator parameters. `Move` runs its steps in a fixed order, ground check first and
 * animator last, because later steps read the fields that earlier ones set. On the ground, root
 * motion drives the body through `on_animator_move`; in flight the ground check is skipped and
 * `UpdateAnimator` moves the transform towards the crosshair.
 */
#include "player/third_person_character.h"

#include <cmath>

#include "missions/tutorial_ingame.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "player/player_class_wide_state.h"

using platform::Vec3;

namespace {

Vec3 gravity() {
    const platform::PhysicsWorld* world = platform::physics_world();
    return world ? world->settings().gravity : Vec3(0.0f, -9.81f, 0.0f);
}

}  // namespace

// Gates the jump: input during another state of layer 0 is dropped.
bool is_grounded_state(const platform::Animator& animator) {
    const platform::AnimatorStateInfo state = animator.current_state(0);
    return state.is_name("Grounded") || state.is_name("GroundedWithBigGuns") ||
           state.is_name("GroundedWithShortGuns");
}

void ThirdPersonCharacter::awake() {
    if (!tp_character) tp_character = this;
}

void ThirdPersonCharacter::start() {
    m_Animator = get_component<platform::Animator>();
    m_Rigidbody = get_component<platform::RigidBody>();
    m_Capsule = get_component<platform::CapsuleCollider>();
    if (m_Capsule) {
        // The standing size, kept because crouching halves the live values and `headroom_blocked`
        // needs the full height.
        m_CapsuleHeight = m_Capsule->height();
        m_CapsuleCenter = m_Capsule->center();
    }
    // Contacts must not tip the body over; its heading is set through the transform.
    if (m_Rigidbody) m_Rigidbody->set_freeze_rotation(true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump) {
    // A straight run (length 2) and every walk pass; a run with sideways input drops to a walk's length.
    if (platform::length(move) > 2.0f) move = platform::normalized(move);
    // In local space z is forward and x is sideways, which the forward and turn amounts rely on.
    move = transform().inverse_transform_direction(move);
    // Flight leaves `m_TurnAmount` alone here, so the extra turn below uses the value from an
    // earlier call.
    if (PlayerClassWideState::isflying) {
        m_ForwardAmount = move.z;
    } else {
        CheckGroundStatus();
        move = platform::project_on_plane(move, m_GroundNormal);
        // An angle in radians: a local move of (1, 0, 1) on flat ground gives about 0.785,
        // straight ahead gives 0.
        m_TurnAmount = std::atan2(move.x, move.z);
        m_ForwardAmount = move.z;
    }
    ApplyExtraTurnRotation();
    if (m_IsGrounded) {
        HandleGroundedMovement(crouch, jump);
    } else {
        HandleAirborneMovement();
    }
    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();
    UpdateAnimator(move);
}

// The ray starts 0.3 above the transform's position. With the distance cut to 0.3 after a jump it
// ends right at that position, so the ground is lost as soon as the body rises.
void ThirdPersonCharacter::CheckGroundStatus() {
    platform::RaycastHit hit;
    // Trigger volumes (entry spheres, mission volumes) are never ground to stand on.
    const bool found =
        platform::raycast(transform().position() + platform::k_up * 0.3f, platform::k_down,
                          m_GroundCheckDistance, hit, std::nullopt, platform::QueryTriggers::ignore);
    if (found) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = platform::k_up;
    }
    if (m_Animator) m_Animator->apply_root_motion = found;
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    // A forward amount of 0 gives the stationary speed, 1 the moving speed and 0.5 their mean.
    const float turn_speed = platform::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    if (!PlayerClassWideState::shoot_pressed || m_ForwardAmount == 0.0f) {
        transform().rotate(Vec3(0.0f, m_TurnAmount * turn_speed * platform::delta_time(), 0.0f));
        return;
    }
    // Aiming on the move: the body takes the crosshair's heading and strafes.
    if (platform::Transform* aim = player_crosshair()) {
        const Vec3 e = aim->euler_angles();
        // The crosshair's pitch is dropped, so aiming up or down does not tilt the body.
        transform().set_rotation(platform::quat_from_euler(0.0f, e.y, e.z));
    }
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch || !m_Animator || !is_grounded_state(*m_Animator)) return;
    if (m_Rigidbody) {
        const Vec3 v = m_Rigidbody->velocity();
        // Only the vertical part is replaced, so a running jump keeps its horizontal speed.
        m_Rigidbody->set_velocity(Vec3(v.x, m_JumpPower, v.z));
    }
    // Cleared at once, so the rest of this `Move` treats the body as airborne and
    // `on_animator_move` leaves the jump's velocity alone.
    m_IsGrounded = false;
    m_Animator->apply_root_motion = false;
    m_GroundCheckDistance = 0.3f;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    if (m_Rigidbody) {
        // Acceleration, not force: "gravity doubled" whatever the body's mass.
        const Vec3 g = gravity();
        // Adds only what exceeds normal gravity: a multiplier of 2 with -9.81 adds another -9.81.
        m_Rigidbody->add_force(g * m_GravityMultiplier - g, platform::ForceMode::acceleration);
        // The short check while rising prevents landing again right after take-off; falling
        // restores the full distance.
        m_GroundCheckDistance = m_Rigidbody->velocity().y < 0.0f ? m_OrigGroundCheckDistance : 0.3f;
    }
}

// Sweeps a narrowed sphere up to the standing height, even while crouched. With a sphere radius of
// 0.15 and a height of 1.8, its centre starts at 0.15 and travels 1.65. A missing body or capsule
// counts as free headroom.
bool ThirdPersonCharacter::headroom_blocked() const {
    const platform::RigidBody* body = m_Rigidbody.get();
    const platform::CapsuleCollider* capsule = m_Capsule.get();
    if (!body || !capsule) return false;
    const float radius = capsule->radius() * k_Half;
    const Vec3 origin = body->transform().position() + platform::k_up * radius;
    platform::RaycastHit hit;
    return platform::sphere_cast(origin, radius, platform::k_up, m_CapsuleHeight - radius, hit, ground_layer,
                                 platform::QueryTriggers::ignore);
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    platform::CapsuleCollider* capsule = m_Capsule.get();
    if (m_IsGrounded && crouch) {
        // A held crouch arrives on every call; without this check the capsule would be halved
        // again each time.
        if (m_Crouching || !capsule) return;
        capsule->set_height(capsule->height() / 2.0f);
        capsule->set_center(capsule->center() / 2.0f);
        m_Crouching = true;
        return;
    }
    // Something overhead refuses standing up, and the capsule keeps its present size.
    if (headroom_blocked()) {
        m_Crouching = true;
        return;
    }
    if (capsule) {
        capsule->set_height(m_CapsuleHeight);
        capsule->set_center(m_CapsuleCenter);
    }
    m_Crouching = false;
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
    if (!m_Crouching && headroom_blocked()) m_Crouching = true;
}

void ThirdPersonCharacter::UpdateAnimator(Vec3 move) {
    platform::Animator* animator = m_Animator.get();
    if (!animator) return;
    const float dt = platform::delta_time();
    platform::Transform& body = transform();
    platform::Transform* aim = player_crosshair();
    // Without a crosshair the target is the body's own position, so the flight moves below go
    // nowhere.
    const Vec3 aim_point = aim ? aim->position() : body.position();

    if (PlayerClassWideState::shoot_pressed) {
        // Written without damping while shooting, unlike the smoothed values in the other
        // branches.
        animator->set_float("Forward", m_ForwardAmount);
        animator->set_float("Turn", m_TurnAmount);
        if (PlayerClassWideState::isflying)
            body.set_position(
                platform::move_towards(body.position(), aim_point, m_ForwardAmount * 8.0f * dt));
    } else if (PlayerClassWideState::isflying) {
        // Flight counts as grounded, so the next `Move` adds no extra gravity; zeroing the
        // velocity cancels any fall already built up.
        m_IsGrounded = true;
        if (m_Rigidbody) m_Rigidbody->set_velocity(platform::k_zero);
        if (platform::input().button("Run")) {
            body.look_at(aim_point);
            // Run forces full forward whatever the stick says: 2 * 12 gives 24 units per second.
            m_ForwardAmount = 2.0f;
            m_TurnAmount = std::atan2(move.x, move.z);
            animator->set_float("Forward", m_ForwardAmount, 0.1f, dt);
            body.set_position(
                platform::move_towards(body.position(), aim_point, m_ForwardAmount * 12.0f * dt));
        } else {
            if (m_ForwardAmount != 0.0f) {
                body.look_at(aim_point);
                // `look_at` also pitches the body towards the aim point; only the yaw is kept, so
                // slower flight stays upright.
                body.set_local_rotation(platform::quat_from_euler(0.0f, body.local_euler_angles().y, 0.0f));
            }
            default_player_rot_pos();
            m_TurnAmount = std::atan2(move.x, move.z);
            animator->set_float("Forward", m_ForwardAmount, 0.1f, dt);
            body.set_position(
                platform::move_towards(body.position(), aim_point, m_ForwardAmount * 10.0f * dt));
        }
        animator->set_float("Turn", m_TurnAmount, 0.2f, dt);
    } else {
        animator->set_float("Forward", m_ForwardAmount, 0.1f, dt);
        animator->set_float("Turn", m_TurnAmount, 0.2f, dt);
    }

    animator->set_bool("Crouch", m_Crouching);
    animator->set_bool("OnGround", m_IsGrounded);
    // Leaving the ground completes the tutorial's jump step. Hiding the guide first keeps later
    // airborne frames from advancing it again.
    if (!m_IsGrounded) {
        if (Tutorial_ingame::tutorial_mode) {
            platform::GameObject* guide = jump_joystick_guide.get();
            if (guide && guide->active_self()) {
                guide->set_active(false);
                if (Tutorial_ingame* tutorial = Tutorial_ingame::tutorial_ingame_script.get())
                    tutorial->next_tutorial(2.0f);
            }
        }
        if (m_Rigidbody) animator->set_float("Jump", m_Rigidbody->velocity().y);
    }

    // Normalized time keeps counting across loops, so it is wrapped: 3.7 with an offset of 0.2
    // becomes 0.9.
    const float run_cycle =
        platform::repeat(animator->current_state(0).normalized_time + m_RunCycleLegOffset, 1.0f);
    const float jump_leg = (run_cycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) animator->set_float("JumpLeg", jump_leg);

    const bool moving = move != platform::k_zero;
    // Idle and airborne clips play at normal speed; the multiplier applies only to movement on the
    // ground.
    animator->set_speed(m_IsGrounded && moving ? m_AnimSpeedMultiplier : 1.0f);
}

void ThirdPersonCharacter::on_animator_move() {
    const float dt = platform::delta_time();
    // The zero check protects the division below when no time has passed.
    if (!m_IsGrounded || dt <= 0.0f || !m_Animator || !m_Rigidbody) return;
    // A step of 0.05 in 0.02 seconds becomes 2.5 per second at a multiplier of 1. The vertical
    // part is then taken from the body, so root motion does not override gravity.
    Vec3 v = m_Animator->delta_position() * m_MoveSpeedMultiplier / dt;
    v.y = m_Rigidbody->velocity().y;
    m_Rigidbody->set_velocity(v);
}

// Levels the body by keeping only its yaw, which removes the pitch left by flying with Run held.
void ThirdPersonCharacter::default_player_rot_pos() {
    transform().set_local_rotation(platform::quat_from_euler(0.0f, transform().local_euler_angles().y, 0.0f));
}
