#include "ai/generic_health_system.h"

#include "ai/enemy_subscribe.h"

namespace ai {

void Generic_Health_System::awake() {
    if (!generic_health) generic_health = this;
}

void Generic_Health_System::start() {
    m_anim = get_component<platform::Animator>();
    agent = get_component<platform::NavMeshAgent>();
    enemy_subscribe = get_component<EnemySubscribe>();
    rb = get_component<platform::RigidBody>();
    collider_capsule = get_component<platform::CapsuleCollider>();
    this_object_default_health_save = health;
}

void Generic_Health_System::on_enable() {
    restore_full_health();
}

void Generic_Health_System::restore_full_health() {
    // Only a switch-on after start-up gives the health back (the first one precedes start-up).
    if (enemy_subscribe) health = this_object_default_health_save;
}

void Generic_Health_System::health_system_AI(int damage) {
    health -= damage;
}

void Generic_Health_System::health_system_AI_Melee_Death(int damage) {
    health -= damage;
}

void Generic_Health_System::health_system_AI_Melee_force_fantacy_Death() {
    health = 0;
}

void Generic_Health_System::health_system_ai_ragdoll(int damage) {
    health -= damage;
    if (health > 0) return;
    if (EnemySubscribe* brain = enemy_subscribe.get()) brain->set_enabled(false);
    if (platform::CapsuleCollider* capsule = collider_capsule.get()) capsule->set_enabled(false);
    invoke("Enemy_Off", 5.0f);
}

void Generic_Health_System::Enemy_Off() {
    if (platform::RigidBody* body = rb.get()) body->set_is_kinematic(true);
    game_object().set_active(false);
}

}  // namespace ai
