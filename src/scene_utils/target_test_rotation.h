#pragma once
// Turns its object to look at `target` every frame.

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace scene_utils {

class target_test_rotation : public platform::Behaviour {
    BOROUGH_COMPONENT(target_test_rotation)
public:
    platform::Ref<platform::Transform> target;

    void update() override;

    static void declare(auto& t) { t.field("target", &target_test_rotation::target); }
};

}  // namespace scene_utils
