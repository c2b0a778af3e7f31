#pragma once
// A light the renderer reads: a directional sun or a point lamp. Intensity is written every frame by
// flicker behaviours, so it is a plain field.

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

class Light : public Behaviour {
    BOROUGH_COMPONENT(Light)
public:
    enum class Kind { directional, point };
    Kind kind = Kind::point;
    Vec3 colour{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;  // >= 0; 1 is nominal
    float range = 10.0f;     // metres, point lights only

    static void declare(auto& t) {
        t.field("kind", &Light::kind);
        t.field("colour", &Light::colour);
        t.field("intensity", &Light::intensity);
        t.field("range", &Light::range);
    }

    // Registers with the engine's drawn list while switched on.
    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
