#pragma once
// A chase camera: follows `target` from behind and above, turning smoothly with its heading and
// pitch, and pulls in when something on `lineOfSightMask` blocks the view.

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"

namespace arcade_car {

class CarCam : public platform::Behaviour {
    BOROUGH_COMPONENT(CarCam)
public:
    platform::Ref<platform::Transform> target;
    float smooth = 0.3f;                      // smoothing time of both angles, seconds
    float distance = 5.0f;                    // metres behind the anchor
    float height = 1.0f;                      // metres of the anchor above the target's position
    float Angle = 20.0f;                      // degrees added to the target's pitch
    platform::LayerMask lineOfSightMask = 0;  // no layers: nothing blocks the view
    int Switch = 0;                           // non-zero: the camera does nothing
    float yVelocity = 0.0f;                   // degrees per second, state of the heading smoother
    float xVelocity = 0.0f;                   // ... of the pitch smoother

    void update() override;

    static void declare(auto& t) {
        t.field("target", &CarCam::target);
        t.field("smooth", &CarCam::smooth);
        t.field("distance", &CarCam::distance);
        t.field("height", &CarCam::height);
        t.field("Angle", &CarCam::Angle);
        t.field("lineOfSightMask", &CarCam::lineOfSightMask);
        t.field("Switch", &CarCam::Switch);
    }
};

}  // namespace arcade_car
