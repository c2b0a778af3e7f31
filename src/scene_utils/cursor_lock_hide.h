#pragma once
// Hides the cursor once before the first frame and keeps it locked every frame.

#include "platform/core/component.h"

namespace scene_utils {

class CursorLockHide : public platform::Behaviour {
    BOROUGH_COMPONENT(CursorLockHide)
public:
    void start() override;
    void update() override;
};

}  // namespace scene_utils
