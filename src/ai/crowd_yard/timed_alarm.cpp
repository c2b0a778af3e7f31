/*
 * Schedules one call at start that makes the person nearest the player react as if the player had
 * hit them.
 */
#include "ai/crowd_yard/timed_alarm.h"

#include "ai/crowd_yard/nearest_person.h"
#include "ai/enemy_subscribe.h"
#include "platform/core/world.h"

namespace ai {

void TimedAlarm::start() {
    invoke("Raise_Alarm", delay);
}

void TimedAlarm::Raise_Alarm() {
    platform::GameObject* player = platform::find_with_tag("Player");
    if (!player) return;
    // `false` lets the dead and the fallen be chosen too.
    if (EnemySubscribe* nearest = nearest_person(player->transform(), false))
        nearest->which_action_behaviour_should_perform_next(player, surrounding_radius);
}

}  // namespace ai
