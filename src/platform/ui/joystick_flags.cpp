/*
 * Holds the one shared instance, built on the first call.
 */
#include "platform/ui/joystick_flags.h"

namespace platform {

JoystickFlags& joystick_flags() {
    static JoystickFlags flags;
    return flags;
}

}  // namespace platform
