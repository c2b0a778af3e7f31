#pragma once
// Flickers the light on its own object between two intensities along smooth noise over game time;
// each light draws its own noise row so neighbouring lamps flicker out of step.

#include "platform/core/component.h"
#include "platform/render/light.h"

namespace scene_utils {

class Lightflicker : public platform::Behaviour {
    BOROUGH_COMPONENT(Lightflicker)
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;

    void start() override;
    void update() override;

    static void declare(auto& t) {
        t.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity);
        t.field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
    }

private:
    platform::Ref<platform::Light> mylight;
    float randomintensity = 0.0f;  // noise row, [0, 6]
};

}  // namespace scene_utils
