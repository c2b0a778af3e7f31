#pragma once
// Moves its own transform to its first child's world position after all per-frame updates (rotation
// untouched). The child moves with it, so a child at an offset carries the object further each frame;
// that is how the scenes use it (the child is driven by animation or physics), so it stays.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace scene_utils {

class follow_child : public platform::Behaviour {
    BOROUGH_COMPONENT(follow_child)
public:
    void start() override;
    void late_update() override;

private:
    platform::Ref<platform::GameObject> pos;  // child 0 at start
};

}  // namespace scene_utils
