#pragma once
// The two class-wide joystick flags: the move stick (parent named exactly "Move") and the action stick
// (parent name containing "Rotate") are held. The touch sticks sync them every frame before anything
// reads them; these names are the game's view of the same two bools.

#include "platform/core/component.h"
#include "platform/ui/joystick_flags.h"

class Touch_joystick_optimise : public platform::Behaviour {
    BOROUGH_COMPONENT(Touch_joystick_optimise)
public:
    static inline bool& move_joystick_touch = platform::joystick_flags().move_joystick_touch;
    static inline bool& action_joystick_touch = platform::joystick_flags().action_joystick_touch;
};
