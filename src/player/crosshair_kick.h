#pragma once
// The on-screen crosshair's shot kick: while its animator plays "crosshair_animation" the crosshair
// opens up and closes back over the state's clip.

#include "platform/core/component.h"
#include "platform/math/types.h"

class CrosshairKick : public platform::Behaviour {
    BOROUGH_COMPONENT(CrosshairKick)
public:
    float spread = 0.6f;  // extra size at the start of the kick, as a fraction of the rest size

    void start() override;
    void late_update() override;

    static void declare(auto& t) { t.field("spread", &CrosshairKick::spread); }

private:
    platform::Vec2 rest_size_{0.0f};
};
