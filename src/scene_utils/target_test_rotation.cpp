/*
 * Re-aims on each update, so a moving target is tracked; without one the rotation is left alone.
 */
#include "scene_utils/target_test_rotation.h"

namespace scene_utils {

void target_test_rotation::update() {
    if (const platform::Transform* aim = target.get()) transform().look_at(aim->position());
}

}  // namespace scene_utils
