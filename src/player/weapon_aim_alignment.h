#pragma once
// On a weapon model in the hand: while the player aims, the barrel points at the 3D crosshair (the
// arm pose only roughly lines the hand up, and the shot leaves along the camera ray anyway); the rest
// of the time it keeps its place in the hand.

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"

class WeaponAimAlignment : public platform::Behaviour {
    BOROUGH_COMPONENT(WeaponAimAlignment)
public:
    platform::Ref<platform::Transform> aim;  // the 3D crosshair

    void start() override;
    // After the controller has bent the spine towards the crosshair this frame.
    void late_update() override;

    static void declare(auto& t) { t.field("aim", &WeaponAimAlignment::aim); }

private:
    platform::Quat rest_local_rotation_ = platform::k_identity;
};
