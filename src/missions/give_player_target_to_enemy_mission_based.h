#pragma once
// On each character of a group fight: names the object that judges the group's deaths. The mission
// issues add the fight's start.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace missions {

class Give_player_target_to_enemy_mission_based : public platform::Behaviour {
    BOROUGH_COMPONENT(Give_player_target_to_enemy_mission_based)
public:
    platform::Ref<platform::GameObject> multi_enemy_count_judge;

    static void declare(auto& t) {
        t.field("multi_enemy_count_judge",
                &Give_player_target_to_enemy_mission_based::multi_enemy_count_judge);
    }
};

}  // namespace missions
