#pragma once
// An AI character's health and its deaths: four ways to take damage (generic, hand-to-hand, the
// player's finishing move, harm that throws the body), each with its own death, a money drop, the
// mission notice for mission characters, and the return to the pool 5 s after death.

#include <cstdint>

#include "ai/ragdoll_helper.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace ai {

class EnemySubscribe;

class Generic_Health_System : public platform::Behaviour {
    BOROUGH_COMPONENT(Generic_Health_System)
public:
    // The full health every character gets back when switched on; shared, so the last character to
    // start up sets it for all.
    static inline std::int32_t this_object_default_health_save = 0;
    static inline platform::Ref<Generic_Health_System> generic_health;  // first instance wins

    std::int32_t health = 100;  // dead at or below 0
    platform::Ref<platform::GameObject> money_pay_off;
    platform::Ref<platform::Animator> m_anim;
    platform::Ref<RagdollHelper> ragdoll_script;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<EnemySubscribe> enemy_subscribe;
    platform::Ref<platform::RigidBody> rb;
    platform::Ref<platform::CapsuleCollider> collider_capsule;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

    // Every entry point lowers health by `damage`; at or below 0 the character dies its path's death,
    // again on every further call (money drop, mission notice and pooling included).
    // Generic harm (a hook scenes call by name): dies through the animator bool "Death".
    void health_system_AI(int damage);
    // A hand-to-hand blow: dies in the "Down_Back_KO" fall and frees the player's melee lock.
    void health_system_AI_Melee_Death(int damage);
    // The player's finishing move: always kills; brain, agent, body and capsule are left to the move,
    // which ragdolls the body itself.
    void health_system_AI_Melee_force_fantacy_Death();
    // Gunshots, blasts and falls: survived, a lying ragdoll gets up; dead, the body goes ragdoll.
    void health_system_ai_ragdoll(int damage);
    // Back to the pool: body kinematic, object off.
    void Enemy_Off();
    // The switch-on reset: full health again once start-up has run, once per switch-on of the object.
    // The brain calls it first thing in its own switch-on, so its "fresh character" test sees the
    // reset whatever the order of the two components on the object.
    void restore_full_health();

    bool is_dead() const { return health <= 0; }

    static constexpr float k_pool_delay = 5.0f;  // seconds from a death to the return to the pool

private:
    void drop_money();
    void put_gun_away();
    void notify_mission();

    bool full_health_given_ = false;  // since the object was last switched on

public:
    static void declare(auto& t) {
        using G = Generic_Health_System;
        t.field("health", &G::health);
        t.field("money_pay_off", &G::money_pay_off);
        t.field("m_anim", &G::m_anim);
        t.field("ragdoll_script", &G::ragdoll_script);
        t.field("agent", &G::agent);
        t.field("enemy_subscribe", &G::enemy_subscribe);
        t.field("rb", &G::rb);
        t.field("collider_capsule", &G::collider_capsule);
        t.operation("health_system_AI", &G::health_system_AI);
        t.operation("health_system_AI_Melee_Death", &G::health_system_AI_Melee_Death);
        t.operation("health_system_AI_Melee_force_fantacy_Death",
                    &G::health_system_AI_Melee_force_fantacy_Death);
        t.operation("health_system_ai_ragdoll", &G::health_system_ai_ragdoll);
        t.operation("Enemy_Off", &G::Enemy_Off);
    }
};

}  // namespace ai
