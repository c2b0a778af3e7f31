#pragma once
// Turns `spine` to look at `crosshair` every frame.

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace scene_utils {

class testscript : public platform::Behaviour {
    BOROUGH_COMPONENT(testscript)
public:
    platform::Ref<platform::Transform> spine;
    platform::Ref<platform::Transform> crosshair;

    void update() override;

    static void declare(auto& t) {
        t.field("spine", &testscript::spine);
        t.field("crosshair", &testscript::crosshair);
    }
};

}  // namespace scene_utils
