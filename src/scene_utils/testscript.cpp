/*
 * Re-aims one transform at another on each update; if either reference is empty, nothing turns.
 */
#include "scene_utils/testscript.h"

namespace scene_utils {

void testscript::update() {
    platform::Transform* bone = spine.get();
    const platform::Transform* aim = crosshair.get();
    if (bone && aim) bone->look_at(aim->position());
}

}  // namespace scene_utils
