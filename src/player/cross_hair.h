#pragma once
// The 3D aim point in front of the camera: placed at the screen centre, 70 metres deep.

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/math/types.h"

class CrossHair : public platform::Behaviour {
    BOROUGH_COMPONENT(CrossHair)
public:
    static constexpr float k_depth = 70.0f;  // metres along the camera's forward axis

    platform::Ref<platform::Camera> cam;

    static void declare(auto& t) {
        t.field("cam", &CrossHair::cam);
        t.operation("resetpos_crosshair", &CrossHair::resetpos_crosshair);
    }

    void start() override;
    // Back to the screen centre (whole-pixel halves of the screen size) at the aim depth.
    void resetpos_crosshair();
};
