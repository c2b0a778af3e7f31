/*
 * Rewrites the cursor state each frame, passing the current lock flag back in unchanged.
 */
#include "scene_utils/mouse_lock.h"

#include "platform/input/input.h"

namespace scene_utils {

void MouseLock::update() {
    platform::Input& in = platform::input();
    in.set_cursor(false, in.cursor_locked());
}

}  // namespace scene_utils
