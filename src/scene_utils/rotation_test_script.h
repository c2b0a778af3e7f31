#pragma once
// At creation takes the world rotation of the object tagged "Player" (none: keeps its own).

#include "platform/core/component.h"

namespace scene_utils {

class rotation_test_script : public platform::Behaviour {
    BOROUGH_COMPONENT(rotation_test_script)
public:
    void awake() override;
};

}  // namespace scene_utils
