#pragma once
// The camera shaker, on the camera pivot: short random jolts of its local position (a shot, a heavy
// blow) as timed routines.

#include "platform/core/component.h"
#include "platform/math/types.h"

class camera_shake_effect_action : public platform::Behaviour {
    BOROUGH_COMPONENT(camera_shake_effect_action)
public:
    static inline platform::Ref<camera_shake_effect_action> shakeitcam;  // first instance wins

    void awake() override;
    void on_disable() override;

    // Jolts for `duration` seconds of game time: x offsets in [0.01, 0.02], y in [0.008, 0.015].
    platform::Routine shake(float duration);
    // The heavier jolt of melee blows: x in [0.03, 0.038], y in [0.03, 0.06].
    platform::Routine shake_melee(float duration);

    // Shakes running now; the rest position they return to.
    int running_shakes() const { return running_; }
    platform::Vec3 rest_position() const { return rest_; }

    static void declare(auto& /*t*/) {}

private:
    struct Offsets {
        float x_min, x_max, y_min, y_max;
    };
    platform::Routine jolt(float duration, Offsets offsets);

    // Overlapping shakes share the rest position of the first: each starting from where the one
    // before had pushed it would walk the camera away while a fast gun fires.
    platform::Vec3 rest_{0.0f};
    int running_ = 0;
};
