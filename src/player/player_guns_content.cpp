#include "player/player_guns_content.h"

#include <initializer_list>

#include "platform/animation/animator.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/rotation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "player/camera_shake_effect_action.h"
#include "player/crosshair_kick.h"
#include "player/muzzleparticle_off.h"
#include "player/player_spawn.h"
#include "player/player_tps_controller.h"
#include "player/timed_removal.h"
#include "player/weapon_aim_alignment.h"
#include "scene_utils/wait_and_off.h"

namespace player {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

constexpr int k_flash_pool = 6;
constexpr int k_blood_pool = 6;

GameObject& box_part(platform::Scene& scene, const char* name, GameObject& parent, Vec3 at, Vec3 size,
                     Vec4 colour) {
    GameObject& part = scene.create_object(name, &parent.transform());
    part.transform().set_local_position(at);
    part.transform().set_local_scale(size);
    auto& look = part.add_component<platform::MeshRenderer>();
    look.mesh = platform::PrimitiveMesh::box;
    look.colour = colour;
    return part;
}

// A model in the right hand, hidden until drawn, its barrel along the hand's -Y (down the arm, so
// forward when the arms hold the weapon out); the muzzle point sits at the barrel's end.
Guns build_weapon(platform::Scene& scene, GameObject& hand, platform::Transform* aim,
                  const WeaponDesc& desc) {
    const float length = desc.rifle ? 0.75f : 0.22f;
    GameObject& model = scene.create_object(desc.name, &hand.transform());
    model.transform().set_local_position(Vec3(0.0f, -0.04f, 0.03f));
    model.transform().set_local_rotation(platform::quat_from_euler(90.0f, 0.0f, 0.0f));
    const Vec4 metal(0.12f, 0.12f, 0.13f, 1.0f);
    box_part(scene, "Barrel", model, Vec3(0.0f, 0.0f, length * 0.5f), Vec3(0.05f, 0.07f, length), metal);
    box_part(scene, "Grip", model, Vec3(0.0f, -0.07f, 0.02f), Vec3(0.04f, 0.1f, 0.05f), metal);
    GameObject& muzzle = scene.create_object("Muzzle", &model.transform());
    muzzle.transform().set_local_position(Vec3(0.0f, 0.0f, length + 0.03f));
    model.add_component<WeaponAimAlignment>().aim = aim;
    model.set_active(false);

    Guns entry;
    entry.Gun = &model;
    entry.gun_prize = desc.price;
    entry.total_bullets = desc.reserve;
    entry.clip_size = desc.clip_size;
    entry.damage = desc.damage;
    entry.gun_Range = desc.range;
    entry.how_much_bullets_add = desc.clip_size * 2;
    entry.how_much_damage_add = 5;
    entry.how_much_clipsize_add = 2;
    entry.how_much_range_add = 5;
    entry.max_damage_reach = desc.damage * 3;
    entry.max_clipsize_reach = desc.clip_size * 3;
    entry.max_gunrange_reach = desc.range * 2;
    entry.bullets_gain_cost = desc.price / 10 + 100;
    entry.damage_gain_cost = desc.price / 5 + 200;
    entry.clipsize_gain_cost = desc.price / 5 + 200;
    entry.range_gain_cost = desc.price / 5 + 200;
    entry.fire_sound.name = desc.rifle ? "rifle_shot" : "pistol_shot";
    entry.reload_sound.name = "reload";
    entry.muzzleEffectPlace = &muzzle;
    return entry;
}

GameObject& particle_template(platform::Scene& scene, const char* name, GameObject& holder, Vec4 colour,
                              float size, float duration) {
    GameObject& effect = scene.create_object(name, &holder.transform());
    auto& particles = effect.add_component<platform::ParticleEffect>();
    particles.colour = colour;
    particles.size = size;
    particles.duration = duration;
    effect.set_active(false);
    return effect;
}

void build_effects(platform::Scene& scene, Player_Tps_Controller& controller) {
    GameObject& templates = scene.create_object("GunEffectTemplates");

    GameObject& tracer = scene.create_object("Tracer", &templates.transform());
    tracer.transform().set_local_scale(Vec3(0.02f, 0.02f, 1.2f));
    auto& streak = tracer.add_component<platform::MeshRenderer>();
    streak.mesh = platform::PrimitiveMesh::box;
    streak.colour = Vec4(1.0f, 0.9f, 0.5f, 1.0f);
    tracer.add_component<TimedRemoval>().seconds = 0.08f;
    tracer.set_active(false);

    GameObject& flash =
        particle_template(scene, "Muzzle_Flashes1", templates, Vec4(1.0f, 0.85f, 0.3f, 1.0f), 0.25f, 0.08f);
    auto& release = flash.add_component<muzzleparticle_off>();
    release.time_off = 0.08f;
    release.sniperbullet = &tracer;

    GameObject& blood =
        particle_template(scene, "blood_impact", templates, Vec4(0.7f, 0.05f, 0.05f, 1.0f), 0.3f, 0.4f);
    blood.add_component<scene_utils::wait_and_off>().off_val = 0.5f;

    GameObject& spark =
        particle_template(scene, "car_collide_particle", templates, Vec4(1.0f, 0.6f, 0.2f, 1.0f), 0.2f, 0.3f);
    spark.add_component<TimedRemoval>().seconds = 0.5f;

    GameObject& pools = scene.create_object("GunEffectPools");
    controller.Muzzle_Flashes1 = &flash;
    controller.muzzle_flas_amount_for_pooling = k_flash_pool;
    controller.parent_defined_for_taking_muzzle_flashes =
        &scene.create_object("MuzzleFlashes", &pools.transform());
    controller.blood_impact = &blood;
    controller.blood_impact_amount_for_pooling = k_blood_pool;
    controller.parent_object_in_which_blood_impact_spawned =
        &scene.create_object("BloodImpacts", &pools.transform());
    controller.car_collide_particle = &spark;
    controller.blood_impact_sound.name = "blood_impact";
    controller.car_collide_sound.name = "car_collide_sound";
    controller.pickup_sound_effect.name = "pickup";
}

// Everything solid but the player and the volumes, paths and entry spheres the city puts on layers
// of their own.
platform::LayerMask shooting_layers() {
    const platform::LayerTable& layers = platform::engine().layers();
    platform::LayerMask mask = platform::k_all_layers;
    for (const char* skipped :
         {"Player", "Volumes", "NearMiss", "CarEntry", "CarPathFwd", "CarPathBwd", "HumanPath"}) {
        if (const int index = layers.index(skipped); index >= 0) mask &= ~(platform::LayerMask{1} << index);
    }
    return mask;
}

GameObject& hud_element(platform::Scene& scene, const char* name, GameObject& parent, Vec2 anchor,
                        Vec2 position, Vec2 size) {
    GameObject& e = scene.create_object(name, &parent.transform());
    e.add_component<platform::UiRect>().place(anchor, position, size);
    return e;
}

platform::Text& counter_text(platform::Scene& scene, const char* name, GameObject& counter, Vec2 position,
                             float font_size, platform::TextAlignment alignment) {
    GameObject& e = hud_element(scene, name, counter, Vec2(0.5f, 0.5f), position, Vec2(120.0f, 50.0f));
    auto& text = e.add_component<platform::Text>();
    text.font_size = font_size;
    text.colour = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    text.alignment = alignment;
    return text;
}

GunHudParts build_gun_hud(platform::Scene& scene, GameObject& canvas, Player_Tps_Controller& controller) {
    GunHudParts parts;
    GameObject& counter = hud_element(scene, "BulletsCounter", canvas, Vec2(1.0f, 1.0f),
                                      Vec2(-150.0f, -90.0f), Vec2(240.0f, 50.0f));
    controller.bullets_in_clip_remain = &counter_text(scene, "BulletsInClip", counter, Vec2(-60.0f, 0.0f),
                                                      36.0f, platform::TextAlignment::middle_right);
    controller.total_bullets = &counter_text(scene, "TotalBullets", counter, Vec2(60.0f, 0.0f), 26.0f,
                                             platform::TextAlignment::middle_left);
    controller.bullets_counter_object = &counter;
    counter.set_active(false);
    parts.counter = &counter;

    GameObject& crosshair =
        hud_element(scene, "CrosshairUI", canvas, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(28.0f, 28.0f));
    for (const auto& [name, at, size] : {std::tuple{"Left", Vec2(-11.0f, 0.0f), Vec2(10.0f, 3.0f)},
                                         std::tuple{"Right", Vec2(11.0f, 0.0f), Vec2(10.0f, 3.0f)},
                                         std::tuple{"Up", Vec2(0.0f, 11.0f), Vec2(3.0f, 10.0f)},
                                         std::tuple{"Down", Vec2(0.0f, -11.0f), Vec2(3.0f, 10.0f)}}) {
        GameObject& tick = hud_element(scene, name, crosshair, Vec2(0.5f, 0.5f), at, size);
        auto& image = tick.add_component<platform::Image>();
        image.colour = Vec4(1.0f, 1.0f, 1.0f, 0.9f);
        image.raycast_target = false;
    }
    auto& animator = crosshair.add_component<platform::Animator>();
    animator.controller = crosshair_animator_controller();
    controller.crosshair_ui_anim = &animator;
    crosshair.add_component<CrosshairKick>();
    parts.crosshair = &crosshair;
    return parts;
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
    layer.states = {idle, kick};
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

GunHudParts equip_player_guns(platform::Scene& scene, GameObject& player_body,
                              Player_Tps_Controller& controller, GameObject& pivot, GameObject& hud_canvas) {
    if (auto* humanoid = player_body.get_component<platform::Humanoid>()) {
        if (platform::Transform* hand = humanoid->bone(platform::HumanBone::right_hand)) {
            for (const WeaponDesc& desc : k_weapons)
                controller.guns.push_back(
                    build_weapon(scene, hand->game_object(), controller.crosshair.get(), desc));
        }
    }
    build_effects(scene, controller);
    layer_named("Volumes");  // pick-up volumes go there, out of the shot
    controller.layer_to_shoot = shooting_layers();
    controller.shakeit = &pivot.add_component<camera_shake_effect_action>();
    return build_gun_hud(scene, hud_canvas, controller);
}

}  // namespace player
