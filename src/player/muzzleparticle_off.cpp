/*
 * Runs a flash from activation to its timed switch-off.
 */
#include "player/muzzleparticle_off.h"

#include "platform/core/world.h"
#include "platform/render/particle_effect.h"
#include "player/timed_removal.h"

void muzzleparticle_off::on_enable() {
    const platform::Transform& at = transform();
    if (const platform::GameObject* bullet = sniperbullet.get())
        spawn_shot_copy(tracers, *bullet, at.position(), at.rotation());
    if (auto* flash = get_component<platform::ParticleEffect>()) flash->play();
    // The call is made by name, so this string must match the operation registered in declare.
    invoke("off", time_off);
}

void muzzleparticle_off::off() {
    game_object().set_active(false);
}
