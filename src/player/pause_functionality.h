#pragma once
// The soft pause: while `pause` is set the player, the AI characters on foot and the AI cars freeze
// their animators and make their bodies kinematic. It never touches the time scale.

#include "platform/core/component.h"

class Pause_functionality : public platform::Behaviour {
    BOROUGH_COMPONENT(Pause_functionality)
public:
    // Process-wide on purpose: the menu button clears it before "Menu" loads, and a scene that starts
    // paused would freeze the player at once.
    static inline bool pause = false;
};
