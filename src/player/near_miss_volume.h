#pragma once
// Keeps the player's near-miss volume (a trigger tagged "near_player" that the AI's shots meet) on
// the player. The volume is an object of its own rather than a part of the player: overlaps of a
// collider under the player's body would be reported to the player's own behaviours, and a ragdoll
// would take it for one of the body's parts.

#include "platform/core/component.h"
#include "platform/core/transform.h"

class NearMissVolume : public platform::Behaviour {
    BOROUGH_COMPONENT(NearMissVolume)
public:
    platform::Ref<platform::Transform> player;  // set in the scene

    void start() override;
    void late_update() override;

    static void declare(auto& t) { t.field("player", &NearMissVolume::player); }

private:
    void follow();
};
