// Muzzle flashes and blood impacts from the controller's pools (AI gunfire borrows them too).

#include "platform/math/rotation.h"
#include "platform/render/particle_effect.h"
#include "player/effect_pool.h"
#include "player/player_tps_controller.h"

void Player_Tps_Controller::Shoot_Muzzle(platform::GameObject* /*muzzleEffect*/,
                                         platform::GameObject* muzzleEffectPlace) {
    // A flash switched on under a hidden model would never hear its switch-on, so it would never
    // switch itself off and would stay out of the pool for good.
    if (muzzleEffectPlace && !muzzleEffectPlace->active_in_hierarchy()) return;
    platform::GameObject* flash = take_free_effect(all_muzzle_flash_spawned, Muzzle_Flashes1.get(),
                                                   parent_defined_for_taking_muzzle_flashes.get());
    if (!flash) return;
    // A used flash stays under the muzzle it last fired from.
    if (muzzleEffectPlace) {
        platform::Transform& place = muzzleEffectPlace->transform();
        flash->transform().set_parent(&place);
        flash->transform().set_position_and_rotation(place.position(), place.rotation());
    }
    flash->set_active(true);
}

void Player_Tps_Controller::show_blood_impact(platform::Vec3 point) {
    platform::GameObject* impact = take_free_effect(all_blood_impacts_spawned, blood_impact.get(),
                                                    parent_object_in_which_blood_impact_spawned.get());
    if (!impact) return;
    impact->set_active(true);
    impact->transform().set_position_and_rotation(point, platform::k_identity);
    if (auto* effect = impact->get_component<platform::ParticleEffect>()) effect->play();
}
