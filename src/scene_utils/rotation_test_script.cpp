/*
 * Copies the tagged object's rotation once on awake; later turns of that object are not followed.
 */
#include "scene_utils/rotation_test_script.h"

#include "platform/core/world.h"

namespace scene_utils {

void rotation_test_script::awake() {
    if (platform::GameObject* player = platform::find_with_tag("Player"))
        transform().set_rotation(player->transform().rotation());
}

}  // namespace scene_utils
