/*
 * Registers the AI component types with the scene file registry and, alongside them, the behaviour
 * used by the animator's hit-reaction states.
 */
#include "ai/ai_components.h"

#include "ai/ai_character_control.h"
#include "ai/all_same_near_object_find_out.h"
#include "ai/enemy_handler_script.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/hit_reaction_end_behavior.h"
#include "ai/jude_collider_active_enemies_gameobjects.h"
#include "ai/ragdoll_helper.h"
#include "ai/ragdoll_part_script.h"
#include "platform/scene_file/component_registry.h"

namespace ai {

void register_ai_components(platform::ComponentRegistry& registry) {
    registry.add<EnemySubscribe>();
    registry.add<Generic_Health_System>();
    registry.add<AICharacterControl>();
    registry.add<AllSameNearObjectFindOut>();
    registry.add<Jude_collider_active_enemies_gameobjects>();
    registry.add<EnemyHandlerScript>();
    registry.add<RagdollHelper>();
    registry.add<RagdollPartScript>();
    // Not a component, so it does not go into the registry passed in; ai_animator_controller makes
    // the same call before it looks the controller up.
    register_hit_reaction_end_behavior();
}

}  // namespace ai
