/*
 * Schedules a shot and a car strike at start. Each picks its victim only when it fires, so with
 * the default times someone killed by the shot is passed over by the strike a second later.
 */
#include "ai/crowd_yard/timed_shot.h"

#include "ai/crowd_yard/nearest_person.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "platform/core/world.h"

namespace ai {

namespace {
constexpr int k_shot_alarm_radius = 30;
}

void TimedShot::start() {
    // A negative time skips that event, and the two are independent of each other.
    if (shot_at >= 0.0f) invoke("Shoot_Nearest", shot_at);
    if (strike_at >= 0.0f) invoke("Strike_Nearest", strike_at);
}

// Null when there is no player or nobody is left standing; both events then do nothing.
EnemySubscribe* TimedShot::nearest_standing() const {
    const platform::GameObject* player = platform::find_with_tag("Player");
    return player ? nearest_person(player->transform(), true) : nullptr;
}

void TimedShot::Shoot_Nearest() {
    EnemySubscribe* brain = nearest_standing();
    if (!brain) return;
    if (brain->m_Animator) brain->m_Animator->set_bool("hit_impact", true);
    if (auto* health = brain->get_component<Generic_Health_System>())
        health->health_system_ai_ragdoll(damage);
    // The alarm follows the damage and is raised even when the character has no health component.
    brain->which_action_behaviour_should_perform_next(platform::find_with_tag("Player"), k_shot_alarm_radius);
}

void TimedShot::Strike_Nearest() {
    EnemySubscribe* brain = nearest_standing();
    platform::Collider* car = car_body.get();
    if (!brain || !car) return;
    if (auto* ragdoll = brain->get_component<RagdollHelper>()) ragdoll->struck_by(*car, strike_speed);
}

}  // namespace ai
