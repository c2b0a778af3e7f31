#pragma once
// A flame effect that can remove itself. The first one created in a scene takes the class-wide slot;
// the slot reads empty again once that object is destroyed or its scene unloaded.

#include "platform/core/component.h"

namespace scene_utils {

class destroy_flamer : public platform::Behaviour {
    BOROUGH_COMPONENT(destroy_flamer)
public:
    static platform::Ref<destroy_flamer> flamer_destroy;

    void awake() override;
    // Destroys this object after `time` seconds of game time.
    void des(float time);

    static void declare(auto& t) { t.operation("des", &destroy_flamer::des); }
};

}  // namespace scene_utils
