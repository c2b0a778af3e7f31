#pragma once
// Spins its object about its own Y axis by a constant 0.5 degrees per frame; deliberately not scaled
// by frame time, so the spin follows the frame rate (and runs on while the game is frozen).

#include "platform/core/component.h"

namespace scene_utils {

class rotation_script : public platform::Behaviour {
    BOROUGH_COMPONENT(rotation_script)
public:
    static constexpr float k_degrees_per_frame = 0.5f;
    void update() override;
};

}  // namespace scene_utils
