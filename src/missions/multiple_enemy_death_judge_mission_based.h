#pragma once
// Counts the deaths of a group of mission characters. Holds the count the characters' death raises;
// the mission issues add the group's win.

#include <cstdint>

#include "platform/core/component.h"

namespace missions {

class multiple_enemy_death_judge_mission_based : public platform::Behaviour {
    BOROUGH_COMPONENT(multiple_enemy_death_judge_mission_based)
public:
    std::int32_t count = 0;  // deaths reported so far

    void mission_pass() { ++count; }

    static void declare(auto& t) {
        t.operation("mission_pass", &multiple_enemy_death_judge_mission_based::mission_pass);
    }
};

}  // namespace missions
