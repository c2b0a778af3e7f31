#include "ai/crowd_yard/timed_alarm.h"

#include <limits>
#include <vector>

#include "ai/enemy_subscribe.h"
#include "platform/core/world.h"
#include "platform/math/vector.h"

namespace ai {

void TimedAlarm::start() {
    invoke("Raise_Alarm", delay);
}

void TimedAlarm::Raise_Alarm() {
    platform::GameObject* player = platform::find_with_tag("Player");
    if (!player) return;
    std::vector<platform::GameObject*> people;
    for (const char* tag : {"Enemy_Civilian", "Enemy_Gangster", "Enemy_Police", "Enemy_Army"})
        platform::find_all_with_tag(tag, people);
    EnemySubscribe* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (platform::GameObject* person : people) {
        auto* brain = person->get_component<EnemySubscribe>();
        if (!brain || !person->active_in_hierarchy()) continue;
        const float d =
            platform::squared_distance(person->transform().position(), player->transform().position());
        if (d < best) {
            best = d;
            nearest = brain;
        }
    }
    if (nearest) nearest->which_action_behaviour_should_perform_next(player, surrounding_radius);
}

}  // namespace ai
