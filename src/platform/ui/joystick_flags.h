#pragma once
// The two class-wide flags the touch joysticks keep for the game: whether the move stick (parent named
// exactly "Move") and the action stick (parent name containing "Rotate") are held. Process-wide, as
// the game reads them from many places; a new scene starts with both clear.

namespace platform {

struct JoystickFlags {
    bool move_joystick_touch = false;
    bool action_joystick_touch = false;
};

JoystickFlags& joystick_flags();

}  // namespace platform
