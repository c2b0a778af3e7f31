// The locomotion step: a world-space desired velocity becomes a turn, a forward amount, animator
// parameters and, through root motion, the velocity of a body no agent walks. Also the facing and
// footstep hooks.

#include <array>
#include <cmath>
#include <span>

#include "ai/enemy_subscribe.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"

namespace ai {

using platform::Vec3;

namespace {

constexpr float k_min_ground_probe = 0.1f;      // m; also the height of the probe's origin
constexpr float k_rising_ground_probe = 0.01f;  // m while going up, so a jump leaves the ground

Vec3 gravity() {
    const platform::PhysicsWorld* world = platform::physics_world();
    return world ? world->settings().gravity : Vec3(0.0f, -9.81f, 0.0f);
}

}  // namespace

void EnemySubscribe::Move(Vec3 move, bool crouch, bool jump) {
    // An agent's desired velocity up to length 2 passes as it comes.
    if (platform::length(move) > 2.0f) move = platform::normalized(move);
    move = transform().inverse_transform_direction(move);
    CheckGroundStatus();
    move = platform::project_on_plane(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    ApplyExtraTurnRotation();
    if (m_IsGrounded) {
        HandleGroundedMovement(crouch, jump);
    } else {
        HandleAirborneMovement();
    }
    // Both capsule steps ask the same question of the same world: the ground check cast it once.
    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();
    headroom_checked_ = false;
    UpdateAnimator(move);
}

void EnemySubscribe::CheckGroundStatus() {
    ThirdPersonChAI& tuning = TP_character_ai;
    tuning.m_GroundCheckDistance = std::max(tuning.m_GroundCheckDistance, k_min_ground_probe);
    // The ground probe and the step's headroom cast are asked together: one walk of the world's
    // broadphase serves both, and nothing moves between them within the step.
    std::array<platform::CastQuery, 2> queries;
    platform::CastQuery& ground = queries[0];
    ground.origin = transform().position() + platform::k_up * k_min_ground_probe;
    ground.direction = platform::k_down;
    ground.max_distance = tuning.m_GroundCheckDistance;
    // Trigger volumes (path nodes, car entry spheres) are nothing to stand on.
    ground.triggers = platform::QueryTriggers::ignore;
    const bool headroom = prepare_headroom_cast(queries[1]);
    // Both start inside the character's own capsule, which they would test only to pass over.
    if (const platform::RigidBody* body = capsule_body()) {
        const platform::CapsuleCollider& capsule = *m_Capsule.get();
        if (capsule.surely_touches_sphere(ground.origin, 0.0f)) ground.starts_inside = body;
        if (headroom && capsule.surely_touches_sphere(queries[1].origin, queries[1].radius))
            queries[1].starts_inside = body;
    }
    platform::cast_together(std::span(queries.data(), headroom ? 2 : 1), &cast_memo_);
    headroom_checked_ = true;
    headroom_blocked_ = headroom && queries[1].found;

    const bool found = ground.found;
    if (found) {
        m_GroundNormal = ground.hit.normal;
        m_IsGrounded = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = platform::k_up;
    }
    if (platform::Animator* animator = m_Animator.get()) animator->apply_root_motion = found;
}

void EnemySubscribe::ApplyExtraTurnRotation() {
    const ThirdPersonChAI& tuning = TP_character_ai;
    const float turn_speed =
        platform::lerp(tuning.m_StationaryTurnSpeed, tuning.m_MovingTurnSpeed, m_ForwardAmount);
    transform().rotate(Vec3(0.0f, m_TurnAmount * turn_speed * platform::delta_time(), 0.0f));
}

void EnemySubscribe::HandleGroundedMovement(bool crouch, bool jump) {
    platform::Animator* animator = m_Animator.get();
    if (!jump || crouch || !animator || !animator->current_state(0).is_name("Grounded")) return;
    if (platform::RigidBody* body = m_Rigidbody.get()) {
        const Vec3 v = body->velocity();
        body->set_velocity(Vec3(v.x, TP_character_ai.m_JumpPower, v.z));
    }
    m_IsGrounded = false;
    animator->apply_root_motion = false;
    TP_character_ai.m_GroundCheckDistance = k_min_ground_probe;
}

void EnemySubscribe::HandleAirborneMovement() {
    platform::RigidBody* body = m_Rigidbody.get();
    if (!body) return;
    // An acceleration, so the extra pull is the same for every body mass.
    const Vec3 g = gravity();
    body->add_force(g * TP_character_ai.m_GravityMultiplier - g, platform::ForceMode::acceleration);
    TP_character_ai.m_GroundCheckDistance =
        body->velocity().y < 0.0f ? m_OrigGroundCheckDistance : k_rising_ground_probe;
}

const platform::RigidBody* EnemySubscribe::capsule_body() const {
    const platform::RigidBody* body = m_Rigidbody.get();
    const platform::CapsuleCollider* capsule = m_Capsule.get();
    // On the body's own object, switched on and solid, the capsule is part of the body's shape.
    if (!body || !capsule || !capsule->enabled() || capsule->is_trigger() ||
        &capsule->game_object() != &body->game_object())
        return nullptr;
    return body;
}

bool EnemySubscribe::prepare_headroom_cast(platform::CastQuery& query) const {
    const platform::RigidBody* body = m_Rigidbody.get();
    const platform::CapsuleCollider* capsule = m_Capsule.get();
    if (!body || !capsule) return false;
    const float radius = capsule->radius() * k_Half;
    query.origin = body->transform().position() + platform::k_up * radius;
    query.direction = platform::k_up;
    query.max_distance = m_CapsuleHeight - radius;
    query.sphere = true;
    query.radius = radius;
    query.mask = platform::k_all_layers;
    query.triggers = platform::QueryTriggers::ignore;
    return true;
}

bool EnemySubscribe::headroom_blocked() {
    if (headroom_checked_) return headroom_blocked_;
    headroom_checked_ = true;
    platform::CastQuery query;
    headroom_blocked_ = false;
    if (!prepare_headroom_cast(query)) return false;
    headroom_blocked_ = platform::sphere_cast(query.origin, query.radius, query.direction, query.max_distance,
                                              query.hit, query.mask, query.triggers);
    return headroom_blocked_;
}

void EnemySubscribe::ScaleCapsuleForCrouching(bool crouch) {
    platform::CapsuleCollider* capsule = m_Capsule.get();
    if (m_IsGrounded && crouch) {
        if (m_Crouching || !capsule) return;
        capsule->set_height(capsule->height() * k_Half);
        capsule->set_center(capsule->center() * k_Half);
        m_Crouching = true;
        return;
    }
    if (headroom_blocked()) {
        m_Crouching = true;
        return;
    }
    // Standing up again every step; the collider ignores writes of the value it holds.
    if (capsule) {
        capsule->set_height(m_CapsuleHeight);
        capsule->set_center(m_CapsuleCenter);
    }
    m_Crouching = false;
}

void EnemySubscribe::PreventStandingInLowHeadroom() {
    if (!m_Crouching && headroom_blocked()) m_Crouching = true;
}

void EnemySubscribe::UpdateAnimator(Vec3 move) {
    platform::Animator* animator = m_Animator.get();
    if (!animator) return;
    const float dt = platform::delta_time();
    animator->set_float("Forward", m_ForwardAmount, 0.1f, dt);
    animator->set_float("Turn", m_TurnAmount, 0.1f, dt);
    animator->set_bool("OnGround", m_IsGrounded);
    if (!m_IsGrounded) {
        if (const platform::RigidBody* body = m_Rigidbody.get())
            animator->set_float("Jump", body->velocity().y);
    }
    const float run_cycle = platform::repeat(
        animator->current_state(0).normalized_time + TP_character_ai.m_RunCycleLegOffset, 1.0f);
    if (m_IsGrounded) animator->set_float("JumpLeg", (run_cycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount);
    const bool moving = platform::length(move) > 0.0f;
    animator->set_speed(m_IsGrounded && moving ? TP_character_ai.m_AnimSpeedMultiplier : 1.0f);
}

void EnemySubscribe::on_animator_move() {
    const float dt = platform::delta_time();
    const platform::Animator* animator = m_Animator.get();
    platform::RigidBody* body = m_Rigidbody.get();
    if (!m_IsGrounded || dt <= 0.0f || !animator || !body) return;
    // Only one may carry the character across the ground. A body its agent walks keeps just its
    // vertical motion: the agent moves it at the agent's speed, and root motion on top would be cleared
    // before the step anyway (and once doubled the walk). Root motion moves only a body on its own.
    if (body->is_vertical_motion_only()) return;
    Vec3 v = animator->delta_position() * TP_character_ai.m_MoveSpeedMultiplier / dt;
    v.y = body->velocity().y;
    body->set_velocity(v);
}

void EnemySubscribe::target_rotation_axis() {
    const platform::Transform* t = target.get();
    if (t) transform().look_at(t->position());
}

void EnemySubscribe::walksound() {
    if (platform::AudioSource* source = audio_source.get()) source->play_one_shot(walksound_1);
}

void EnemySubscribe::walksound2() {
    if (platform::AudioSource* source = audio_source.get()) source->play_one_shot(walksound_2);
}

}  // namespace ai
