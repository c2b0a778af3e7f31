#pragma once
// On a mission character whose death decides its mission: completes the mission, or for an army man
// sends the player on to the boss. Holds what the characters' death calls; the mission issues fill in
// the mission system it completes.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace missions {

class enemy_death_mission_based : public platform::Behaviour {
    BOROUGH_COMPONENT(enemy_death_mission_based)
public:
    platform::Ref<platform::GameObject> goto_boss;  // the boss marker an army man's death shows
    std::int32_t missions_completed = 0;            // calls of mission_complete_enemy_death

    void mission_complete_enemy_death() { ++missions_completed; }
    void army_mission_complate() {
        if (platform::GameObject* boss = goto_boss.get()) boss->set_active(true);
    }

    static void declare(auto& t) {
        t.field("goto_boss", &enemy_death_mission_based::goto_boss);
        t.operation("mission_complete_enemy_death", &enemy_death_mission_based::mission_complete_enemy_death);
        t.operation("army_mission_complate", &enemy_death_mission_based::army_mission_complate);
    }
};

}  // namespace missions
