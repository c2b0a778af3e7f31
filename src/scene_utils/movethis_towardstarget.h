#pragma once
// A straight flyer: at spawn it turns towards the object named "CrossHair" (if there is one) and then
// flies along its own forward axis, so it goes where the crosshair was at spawn time, or straight
// ahead in its spawn orientation without one.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace scene_utils {

class movethis_towardstarget : public platform::Behaviour {
    BOROUGH_COMPONENT(movethis_towardstarget)
public:
    float speed = 0.0f;  // units per second

    void start() override;
    void update() override;

    static void declare(auto& t) { t.field("speed", &movethis_towardstarget::speed); }

private:
    platform::Ref<platform::GameObject> target;
};

}  // namespace scene_utils
