#pragma once
// Stands in for a gunshot in the looking-at scene: `delay` seconds after start, the character nearest
// the player is struck by the player, raising the alarm (radius 30) as a hit would.

#include "platform/core/component.h"

namespace ai {

class TimedAlarm : public platform::Behaviour {
    BOROUGH_COMPONENT(TimedAlarm)
public:
    float delay = 2.0f;  // s of game time
    int surrounding_radius = 30;

    void start() override;
    void Raise_Alarm();

    static void declare(auto& t) {
        t.field("delay", &TimedAlarm::delay);
        t.field("surrounding_radius", &TimedAlarm::surrounding_radius);
        t.operation("Raise_Alarm", &TimedAlarm::Raise_Alarm);
    }
};

}  // namespace ai
