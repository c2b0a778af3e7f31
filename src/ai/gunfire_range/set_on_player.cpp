/*
 * Defers by name a single order that turns the character's brain to shooting and melee against the
 * object tagged Player; lacking either, nothing happens.
 */
#include "ai/gunfire_range/set_on_player.h"

#include "ai/enemy_subscribe.h"
#include "platform/core/world.h"

namespace ai {

void SetOnPlayer::start() {
    invoke("Set_On", delay);
}

void SetOnPlayer::Set_On() {
    platform::GameObject* player = platform::find_with_tag("Player");
    auto* brain = get_component<EnemySubscribe>();
    if (!player || !brain) return;
    brain->ai_behaviour_action = AI_Behaviour_Actions::Melee_Fight_and_shooting;
    brain->target = &player->transform();
}

}  // namespace ai
