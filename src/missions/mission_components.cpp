/*
 * Adds the mission and tutorial behaviour types to the registry it is given, one add call for each
 * type. The class headers are included here because add needs the complete type, while callers get
 * by with a forward-declared registry.
 */
#include "missions/mission_components.h"

#include "missions/delegate_creator_mission_based.h"
#include "missions/enemy_death_mission_based.h"
#include "missions/give_player_target_to_enemy_mission_based.h"
#include "missions/multiple_enemy_death_judge_mission_based.h"
#include "missions/next_tutorial_guide_continue_btn.h"
#include "missions/tutorial_ingame.h"
#include "platform/scene_file/component_registry.h"

namespace missions {

void register_mission_components(platform::ComponentRegistry& registry) {
    registry.add<Tutorial_ingame>();
    registry.add<next_tutorial_guide_continue_btn>();
    registry.add<enemy_death_mission_based>();
    registry.add<multiple_enemy_death_judge_mission_based>();
    registry.add<Give_player_target_to_enemy_mission_based>();
    registry.add<Delegate_Creator_mission_based>();
}

}  // namespace missions
