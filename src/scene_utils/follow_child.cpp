/*
 * Picks the child once at start, so later reordering of children changes nothing; without a child
 * the object stays put.
 */
#include "scene_utils/follow_child.h"

namespace scene_utils {

void follow_child::start() {
    platform::Transform* first = transform().child(0);
    pos = first ? &first->game_object() : nullptr;
}

void follow_child::late_update() {
    if (platform::GameObject* child = pos.get()) transform().set_position(child->transform().position());
}

}  // namespace scene_utils
