/*
 * Unparents on every enable, so a parent assigned later lasts only until the next one.
 */
#include "scene_utils/null_parent.h"

#include "platform/core/transform.h"

namespace scene_utils {

void null_parent::on_enable() {
    transform().set_parent(nullptr, true);
}

}  // namespace scene_utils
