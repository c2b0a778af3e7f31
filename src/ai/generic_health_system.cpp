/*
 * Turns damage into a death and a death into a return to the pool. Three of the entry points
 * subtract damage and stop there while health stays above 0; the finishing move sets health to 0
 * and always goes on. A death halts the character to the degree its path needs, drops money, hides
 * the gun, notifies the mission and schedules Enemy_Off. Component references are collected in
 * start and tested before use, so a character lacking one still goes through the remaining steps.
 * Switching off re-arms the health refill for the next switch-on.
 */
#include "ai/generic_health_system.h"

#include "ai/enemy_subscribe.h"
#include "ai/ragdoll_helper.h"
#include "missions/delegate_creator_mission_based.h"
#include "missions/enemy_death_mission_based.h"
#include "missions/give_player_target_to_enemy_mission_based.h"
#include "missions/multiple_enemy_death_judge_mission_based.h"
#include "platform/core/world.h"
#include "player/player_tps_controller.h"

namespace ai {

void Generic_Health_System::awake() {
    if (!generic_health) generic_health = this;
}

void Generic_Health_System::start() {
    m_anim = get_component<platform::Animator>();
    ragdoll_script = get_component<RagdollHelper>();
    agent = get_component<platform::NavMeshAgent>();
    enemy_subscribe = get_component<EnemySubscribe>();
    rb = get_component<platform::RigidBody>();
    collider_capsule = get_component<platform::CapsuleCollider>();
    // Shared: whichever character starts up last sets the full health every character comes back with.
    this_object_default_health_save = health;
    health = this_object_default_health_save;
    // The character has its health already, so this switch-on counts as served; further calls to
    // restore_full_health leave damage alone until on_disable clears the flag.
    full_health_given_ = true;
}

void Generic_Health_System::on_enable() {
    restore_full_health();
}

void Generic_Health_System::on_disable() {
    full_health_given_ = false;
}

void Generic_Health_System::restore_full_health() {
    // Only a switch-on after start-up gives the health back (the first one precedes start-up), and
    // only once: the brain switched back on after a get-up must not heal the character.
    if (!enemy_subscribe || full_health_given_) return;
    // enemy_subscribe doubles as the sign that start has run. Before the first start the shared
    // value is still 0, and copying it would leave the character dead. Only the number is restored
    // here, not the agent, capsule, body or animator state a death has changed.
    health = this_object_default_health_save;
    full_health_given_ = true;
}

void Generic_Health_System::health_system_AI(int damage) {
    health -= damage;
    // Exactly 0 is already fatal: from 100, damage of 99 leaves 1 and returns, damage of 100 goes
    // on to the death.
    if (health > 0) return;
    if (platform::NavMeshAgent* a = agent.get()) {
        a->speed = 0.0f;
        a->set_enabled(false);
    }
    drop_money();
    put_gun_away();
    if (EnemySubscribe* brain = enemy_subscribe.get()) brain->set_enabled(false);
    // The capsule is about to be disabled and will no longer hold the body up. Kinematic first, so
    // gravity cannot pull the corpse through the ground during the delay.
    if (platform::RigidBody* body = rb.get()) body->set_is_kinematic(true);
    if (platform::Animator* animator = m_anim.get()) animator->set_bool("Death", true);
    if (platform::CapsuleCollider* capsule = collider_capsule.get()) capsule->set_enabled(false);
    notify_mission();
    // The delayed call finds its target by name, so this string must match the one registered in
    // declare.
    invoke("Enemy_Off", k_pool_delay);
}

void Generic_Health_System::health_system_AI_Melee_Death(int damage) {
    health -= damage;
    if (health > 0) return;
    // The lock is class-wide and is cleared only by a fatal blow; a survivor stays the player's
    // melee target.
    Player_Tps_Controller::nearest_enemy_target_melee = nullptr;
    platform::NavMeshAgent* a = agent.get();
    if (a) a->speed = 0.0f;
    drop_money();
    if (a) a->set_enabled(false);
    put_gun_away();
    if (EnemySubscribe* brain = enemy_subscribe.get()) brain->set_enabled(false);
    if (platform::RigidBody* body = rb.get()) body->set_is_kinematic(true);
    platform::Animator* animator = m_anim.get();
    if (animator) animator->play("Down_Back_KO");
    if (platform::CapsuleCollider* capsule = collider_capsule.get()) capsule->set_enabled(false);
    // Passes on the final value, which may be negative: 10 health and a blow of 25 give -15.
    if (animator) animator->set_int("Health", health);
    notify_mission();
    invoke("Enemy_Off", k_pool_delay);
}

void Generic_Health_System::health_system_AI_Melee_force_fantacy_Death() {
    // Assigned rather than subtracted, so is_dead holds whatever health was left.
    health = 0;
    Player_Tps_Controller::nearest_enemy_target_melee = nullptr;
    if (platform::NavMeshAgent* a = agent.get()) a->speed = 0.0f;
    drop_money();
    put_gun_away();
    notify_mission();
    invoke("Enemy_Off", k_pool_delay);
}

void Generic_Health_System::health_system_ai_ragdoll(int damage) {
    health -= damage;
    RagdollHelper* ragdoll = ragdoll_script.get();
    if (health > 0) {
        // A character lying as a ragdoll gets up; for one standing (an ordinary gunshot) this does nothing.
        if (ragdoll) ragdoll->set_ragdolled(false);
        return;
    }
    put_gun_away();
    drop_money();
    if (EnemySubscribe* brain = enemy_subscribe.get()) brain->set_enabled(false);
    // Unlike the "Death" and "Down_Back_KO" paths, this one does not make rb kinematic; Enemy_Off
    // does so when the delay ends.
    if (ragdoll) ragdoll->set_ragdolled(true);
    if (platform::CapsuleCollider* capsule = collider_capsule.get()) capsule->set_enabled(false);
    notify_mission();
    invoke("Enemy_Off", k_pool_delay);
}

void Generic_Health_System::Enemy_Off() {
    if (platform::RigidBody* body = rb.get()) body->set_is_kinematic(true);
    game_object().set_active(false);
}

void Generic_Health_System::drop_money() {
    // Every death drops again, a repeated one too; the player's next pick-up pays the latest amount.
    // The template waits switched off in the scene; the copy lies there to be picked up.
    if (const platform::GameObject* money = money_pay_off.get())
        platform::instantiate(*money, transform().position(), platform::k_identity).set_active(true);
    Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
    const EnemySubscribe* brain = enemy_subscribe.get();
    // Overwrites rather than adds: deaths worth 20 and then 50 leave 50.
    if (player && brain) player->how_much_person_can_pay = brain->how_much_it_can_pay;
}

void Generic_Health_System::put_gun_away() {
    const EnemySubscribe* brain = enemy_subscribe.get();
    if (!brain) return;
    if (platform::GameObject* gun = brain->Gun_to_be_active_while_shooting_AI.get()) gun->set_active(false);
}

void Generic_Health_System::notify_mission() {
    const EnemySubscribe* brain = enemy_subscribe.get();
    if (!brain || !brain->mission_enemy) return;
    platform::GameObject& self = game_object();
    // The two mission components are alternatives: with both on the object, only
    // enemy_death_mission_based is told, and the tag selects which of its calls is made.
    if (auto* death = self.get_component<missions::enemy_death_mission_based>()) {
        if (self.compare_tag("Enemy_Army"))
            death->army_mission_complate();
        else
            death->mission_complete_enemy_death();
    } else if (auto* group = self.get_component<missions::Give_player_target_to_enemy_mission_based>()) {
        platform::GameObject* judge_object = group->multi_enemy_count_judge.get();
        auto* judge = judge_object
                          ? judge_object->get_component<missions::multiple_enemy_death_judge_mission_based>()
                          : nullptr;
        if (judge) judge->mission_pass();
    }
    // Independent of the branch above, so one death can report twice. The component on this
    // character serves only as a marker; the event is raised through the singleton, which may sit
    // on another object.
    if (self.get_component<missions::Delegate_Creator_mission_based>()) {
        if (auto* events = missions::Delegate_Creator_mission_based::delegate_creator_singleton.get())
            events->call_event();
    }
}

}  // namespace ai
