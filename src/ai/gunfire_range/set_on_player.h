#pragma once
// Sends its character after the player `delay` seconds after start, as an alarm raised by the
// player would: the character chases, and shoots when it is armed.

#include "platform/core/component.h"

namespace ai {

class SetOnPlayer : public platform::Behaviour {
    BOROUGH_COMPONENT(SetOnPlayer)
public:
    float delay = 0.5f;  // s of game time

    void start() override;
    void Set_On();

    static void declare(auto& t) {
        t.field("delay", &SetOnPlayer::delay);
        t.operation("Set_On", &SetOnPlayer::Set_On);
    }
};

}  // namespace ai
