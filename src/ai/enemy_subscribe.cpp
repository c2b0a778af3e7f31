#include "ai/enemy_subscribe.h"

#include "platform/core/world.h"

namespace ai {

void EnemySubscribe::on_enable() {
    just_one_time = false;
}

void EnemySubscribe::which_action_behaviour_should_perform_next(platform::GameObject* fighter,
                                                                int /*surrounding_radius*/) {
    // Without a fighter the character would fight nobody and its next tick would follow a null target.
    if (!fighter) fighter = platform::find_with_tag("Player");
    if (fighter) target = &fighter->transform();
    just_one_time = true;
}

}  // namespace ai
