/*
 * Rotates the transform towards the target after the frame's other updates while shooting is
 * pressed, and otherwise restores the local rotation captured in start.
 */
#include "player/weapon_aim_alignment.h"

#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "player/player_class_wide_state.h"

void WeaponAimAlignment::start() {
    rest_local_rotation_ = transform().local_rotation();
}

void WeaponAimAlignment::late_update() {
    const platform::Transform* target = aim.get();
    if (!PlayerClassWideState::shoot_pressed || !target) {
        transform().set_local_rotation(rest_local_rotation_);
        return;
    }
    const platform::Vec3 along = target->position() - transform().position();
    // This sets world rotation, overriding the hand's pose; the current rotation is the fallback
    // direction.
    transform().set_rotation(platform::look_rotation_or(along, transform().rotation()));
}
