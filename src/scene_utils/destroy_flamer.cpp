/*
 * Keeps the first live instance in a shared slot and offers a delayed removal of the whole object,
 * not just this component.
 */
#include "scene_utils/destroy_flamer.h"

#include "platform/core/world.h"

namespace scene_utils {

platform::Ref<destroy_flamer> destroy_flamer::flamer_destroy;

void destroy_flamer::awake() {
    if (!flamer_destroy) flamer_destroy = this;
}

void destroy_flamer::des(float time) {
    platform::destroy(game_object(), time);
}

}  // namespace scene_utils
