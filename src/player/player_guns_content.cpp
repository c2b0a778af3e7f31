/*
 * Builds a hand-held model and a stats entry for each weapon in `k_weapons`, and works out which
 * layers shots may hit. `equip_player_guns` drives this: it finds the right-hand bone, appends one
 * `build_weapon` result per table row to the controller's `guns`, then sets the shooting mask. A
 * body without a humanoid or that bone gets no weapons, but still gets the mask. The crosshair's
 * animator controller is independent of these steps and is shared through the registry by name.
 */
#include "player/player_guns_content.h"

#include <initializer_list>

#include "platform/animation/animator.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/rotation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_object.h"
#include "player/player_spawn.h"
#include "player/player_tps_controller.h"
#include "player/weapon_aim_alignment.h"

namespace player {
namespace {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

GameObject& box_part(platform::Scene& scene, const char* name, GameObject& parent, Vec3 at, Vec3 size,
                     Vec4 colour) {
    return platform::create_primitive_object(scene, name, &parent.transform(), platform::PrimitiveMesh::box,
                                             at, size, colour);
}

// A model in the right hand, hidden until drawn, its barrel along the hand's -Y (down the arm, so
// forward when the arms hold the weapon out); the muzzle point sits at the barrel's end.
Guns build_weapon(platform::Scene& scene, GameObject& hand, platform::Transform* aim,
                  const WeaponDesc& desc) {
    const float length = desc.rifle ? 0.75f : 0.22f;
    GameObject& model = scene.create_object(desc.name, &hand.transform());
    model.transform().set_local_position(Vec3(0.0f, -0.04f, 0.03f));
    // A quarter turn about X carries the model's +Z, along which the barrel is built, onto the
    // hand's -Y.
    model.transform().set_local_rotation(platform::quat_from_euler(90.0f, 0.0f, 0.0f));
    const Vec4 metal(0.12f, 0.12f, 0.13f, 1.0f);
    box_part(scene, "Barrel", model, Vec3(0.0f, 0.0f, length * 0.5f), Vec3(0.05f, 0.07f, length), metal);
    box_part(scene, "Grip", model, Vec3(0.0f, -0.07f, 0.02f), Vec3(0.04f, 0.1f, 0.05f), metal);
    GameObject& muzzle = scene.create_object("Muzzle", &model.transform());
    // For a rifle the barrel is centred at 0.375 and 0.75 long, so the muzzle lands at 0.78, just
    // clear of its end.
    muzzle.transform().set_local_position(Vec3(0.0f, 0.0f, length + 0.03f));
    // The target is handed over once, so a crosshair given to the controller later does not reach
    // models already built.
    model.add_component<WeaponAimAlignment>().aim = aim;
    model.set_active(false);

    Guns entry;
    entry.Gun = &model;
    entry.gun_prize = desc.price;
    entry.total_bullets = desc.reserve;
    entry.clip_size = desc.clip_size;
    entry.damage = desc.damage;
    entry.gun_Range = desc.range;
    // Upgrade steps and caps follow from the table row: the Pistol, with clip 10, damage 20 and
    // range 35, gains 20 bullets at a time and is capped at damage 60, clip 30 and range 70.
    entry.how_much_bullets_add = desc.clip_size * 2;
    entry.how_much_damage_add = 5;
    entry.how_much_clipsize_add = 2;
    entry.how_much_range_add = 5;
    entry.max_damage_reach = desc.damage * 3;
    entry.max_clipsize_reach = desc.clip_size * 3;
    entry.max_gunrange_reach = desc.range * 2;
    // Costs are a share of the price plus a fixed part: at 500 the Pistol's bullets cost 150 and
    // its other upgrades 300 each.
    entry.bullets_gain_cost = desc.price / 10 + 100;
    entry.damage_gain_cost = desc.price / 5 + 200;
    entry.clipsize_gain_cost = desc.price / 5 + 200;
    entry.range_gain_cost = desc.price / 5 + 200;
    entry.fire_sound.name = desc.rifle ? "rifle_shot" : "pistol_shot";
    entry.reload_sound.name = "reload";
    entry.muzzleEffectPlace = &muzzle;
    return entry;
}

// Everything solid but the player and the volumes, paths and entry spheres the city puts on layers
// of their own.
platform::LayerMask shooting_layers() {
    const platform::LayerTable& layers = platform::engine().layers();
    platform::LayerMask mask = platform::k_all_layers;
    for (const char* skipped :
         {"Player", "Volumes", "NearMiss", "CarEntry", "CarPathFwd", "CarPathBwd", "HumanPath"}) {
        // A layer without a slot has a negative index, which must not be used as a shift count; it
        // leaves the mask unchanged.
        if (const int index = layers.index(skipped); index >= 0) mask &= ~(platform::LayerMask{1} << index);
    }
    return mask;
}

}  // namespace

std::shared_ptr<const platform::AnimatorController> crosshair_animator_controller() {
    if (auto known = platform::find_animator_controller("crosshair")) return known;
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->name = "crosshair";
    platform::AnimatorLayerDef layer;
    layer.name = "Base";
    platform::AnimatorStateDef idle;
    idle.name = "idle";
    idle.clip.length = 1.0f;
    idle.clip.loop = true;
    platform::AnimatorStateDef kick;
    kick.name = "crosshair_animation";
    kick.clip.length = 0.15f;
    // The order fixes the indices used by the transition below: idle is 0, the kick is 1.
    layer.states = {idle, kick};
    // Only the way back is defined; nothing here leads from idle to the kick, so it has to be
    // started from outside.
    platform::AnimatorTransition back;
    back.from = 1;
    back.to = 0;
    back.has_exit_time = true;
    back.exit_time = 1.0f;
    layer.transitions = {back};
    controller->layers = {layer};
    platform::register_animator_controller(controller);
    return controller;
}

void equip_player_guns(platform::Scene& scene, GameObject& player_body, Player_Tps_Controller& controller) {
    if (auto* humanoid = player_body.get_component<platform::Humanoid>()) {
        if (platform::Transform* hand = humanoid->bone(platform::HumanBone::right_hand)) {
            // Entries are appended in table order without clearing the list, so call this once per
            // controller.
            for (const WeaponDesc& desc : k_weapons)
                controller.guns.push_back(
                    build_weapon(scene, hand->game_object(), controller.crosshair.get(), desc));
        }
    }
    // This must precede the mask, which can leave out only layers that already have an index.
    layer_named("Volumes");  // pick-up volumes go there, out of the shot
    controller.layer_to_shoot = shooting_layers();
}

}  // namespace player
