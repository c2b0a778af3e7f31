#include "player/near_miss_volume.h"

void NearMissVolume::start() {
    follow();
}

void NearMissVolume::late_update() {
    follow();
}

void NearMissVolume::follow() {
    // Also under a car's seat: the volume stands where the player is.
    if (const platform::Transform* target = player.get()) transform().set_position(target->position());
}
