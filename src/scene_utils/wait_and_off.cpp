/*
 * Schedules its own switch-off on each enable; the invoked string matches the operation name
 * declared in the header.
 */
#include "scene_utils/wait_and_off.h"

#include "platform/core/game_object.h"

namespace scene_utils {

void wait_and_off::on_enable() {
    invoke("OFF", off_val);
}

void wait_and_off::OFF() {
    game_object().set_active(false);
}

}  // namespace scene_utils
