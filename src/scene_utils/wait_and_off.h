#pragma once
// A self-hiding pop-up or effect: every time its object is switched on it switches itself off again
// after off_val seconds.

#include "platform/core/component.h"

namespace scene_utils {

class wait_and_off : public platform::Behaviour {
    BOROUGH_COMPONENT(wait_and_off)
public:
    float off_val = 0.0f;  // seconds of game time; 0 hides at the next delayed-call tick

    void on_enable() override;
    void OFF();

    static void declare(auto& t) {
        t.field("off_val", &wait_and_off::off_val);
        t.operation("OFF", &wait_and_off::OFF);
    }
};

}  // namespace scene_utils
