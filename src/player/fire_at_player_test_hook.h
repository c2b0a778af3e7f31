#pragma once
// A stand-in attacker for scripted runs and tests: while the virtual button `fire_button` is held it
// hits the player (through the player's damage entry point) with `damage` every `period` seconds of
// game time, so it stops while a panel has stopped the game. Not placed in the city scenes.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

class Fire_At_Player_Test_Hook : public platform::Behaviour {
    BOROUGH_COMPONENT(Fire_At_Player_Test_Hook)
public:
    std::string fire_button = "FireAtPlayer";
    std::int32_t damage = 10;
    float period = 0.25f;  // seconds of game time between hits; 0 or less hits every frame

    static void declare(auto& t) {
        using H = Fire_At_Player_Test_Hook;
        t.field("fire_button", &H::fire_button);
        t.field("damage", &H::damage);
        t.field("period", &H::period);
        t.field("since_last_hit", &H::since_last_hit);
    }

    void update() override;

private:
    float since_last_hit = 0.0f;
};
