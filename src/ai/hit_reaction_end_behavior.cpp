/*
 * Clears the reaction bool as the animator state exits, picking the parameter by the owner's tag:
 * one name for the player, another for everyone else.
 */
#include "ai/hit_reaction_end_behavior.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"

namespace ai {

void hit_reaction_end_behavior::on_state_exit(platform::Animator& animator, int /*layer*/) {
    const bool player = animator.game_object().compare_tag("Player");
    animator.set_bool(player ? "player_hit_impact" : "hit_impact", false);
}

void register_hit_reaction_end_behavior() {
    platform::register_state_behaviour<hit_reaction_end_behavior>(hit_reaction_end_behavior::k_name);
}

}  // namespace ai
