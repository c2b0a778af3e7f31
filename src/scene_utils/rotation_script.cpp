/*
 * Turns by a fixed step per update: 60 updates give 30 degrees, 120 give 60.
 */
#include "scene_utils/rotation_script.h"

#include "platform/core/transform.h"

namespace scene_utils {

void rotation_script::update() {
    transform().rotate(platform::Vec3(0.0f, k_degrees_per_frame, 0.0f), platform::Space::self);
}

}  // namespace scene_utils
