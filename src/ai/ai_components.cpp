#include "ai/ai_components.h"

#include "ai/ai_character_control.h"
#include "ai/ai_towards_target.h"
#include "ai/all_same_near_object_find_out.h"
#include "ai/enemy_handler_script.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/hit_reaction_end_behavior.h"
#include "ai/jude_collider_active_enemies_gameobjects.h"
#include "ai/muzzle_impact_all_guns_ai.h"
#include "ai/shooting_markers.h"
#include "ai/ragdoll_helper.h"
#include "ai/ragdoll_part_script.h"
#include "platform/scene_file/component_registry.h"
#include "player/timed_removal.h"

namespace ai {

void register_ai_components(platform::ComponentRegistry& registry) {
    registry.add<EnemySubscribe>();
    registry.add<Generic_Health_System>();
    registry.add<AICharacterControl>();
    registry.add<AllSameNearObjectFindOut>();
    registry.add<Jude_collider_active_enemies_gameobjects>();
    registry.add<EnemyHandlerScript>();
    registry.add<AI_towards_target>();
    registry.add<muzzle_impact_all_guns_AI>();
    registry.add<Shooting_AI>();
    // The lifetime of the shot copies the characters' gun effects leave behind.
    registry.add<TimedRemoval>();
    registry.add<RagdollHelper>();
    registry.add<RagdollPartScript>();
    register_hit_reaction_end_behavior();
    platform::register_state_behaviour<Shooting_over_beahiour>(Shooting_over_beahiour::k_name);
}

}  // namespace ai
