/*
 * Gathers everyone under the four people tags, drops those who do not qualify, and keeps the
 * closest in one pass over the list.
 */
#include "ai/crowd_yard/nearest_person.h"

#include <limits>
#include <vector>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "platform/core/world.h"
#include "platform/math/vector.h"

namespace ai {

EnemySubscribe* nearest_person(const platform::Transform& to, bool standing_only) {
    std::vector<platform::GameObject*> people;
    for (const char* tag : {"Enemy_Civilian", "Enemy_Gangster", "Enemy_Police", "Enemy_Army"})
        platform::find_all_with_tag(tag, people);
    EnemySubscribe* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (platform::GameObject* person : people) {
        auto* brain = person->get_component<EnemySubscribe>();
        // Pooled characters that are switched off do not count, nor do tagged objects without a
        // brain.
        if (!brain || !person->active_in_hierarchy()) continue;
        if (standing_only) {
            const auto* health = person->get_component<Generic_Health_System>();
            const auto* ragdoll = person->get_component<RagdollHelper>();
            // A character without a health or ragdoll component passes that half of the test and
            // counts as standing.
            if ((health && health->is_dead()) || (ragdoll && ragdoll->ragdolled())) continue;
        }
        const float d = platform::squared_distance(person->transform().position(), to.position());
        // Squared distances sort the same as real ones, so no root is needed. On a tie the earlier
        // candidate stays.
        if (d < best) {
            best = d;
            nearest = brain;
        }
    }
    return nearest;
}

}  // namespace ai
