/*
 * Each set_cursor call sets visibility and lock together, so both methods pass back the current
 * value of the other.
 */
#include "scene_utils/cursor_lock_hide.h"

#include "platform/input/input.h"

namespace scene_utils {

void CursorLockHide::start() {
    platform::Input& in = platform::input();
    in.set_cursor(false, in.cursor_locked());
}

void CursorLockHide::update() {
    platform::Input& in = platform::input();
    in.set_cursor(in.cursor_visible(), true);
}

}  // namespace scene_utils
