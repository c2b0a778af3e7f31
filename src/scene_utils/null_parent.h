#pragma once
// Detaches its object from the parent each time it is switched on, keeping the world pose: the effect
// stays where it was spawned while the parent moves on.

#include "platform/core/component.h"

namespace scene_utils {

class null_parent : public platform::Behaviour {
    BOROUGH_COMPONENT(null_parent)
public:
    void on_enable() override;
};

}  // namespace scene_utils
