#pragma once
// Hides the pointer every frame (the lock state is left alone). Kept out of the desktop city scenes,
// which need their pointer.

#include "platform/core/component.h"

namespace scene_utils {

class MouseLock : public platform::Behaviour {
    BOROUGH_COMPONENT(MouseLock)
public:
    void update() override;
};

}  // namespace scene_utils
