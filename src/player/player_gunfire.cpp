// One shot: the ray from the camera through the crosshair, what it hits, and the ammunition counter.

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/particle_effect.h"
#include "player/player_attack_effects.h"
#include "player/player_tps_controller.h"
#include "player/timed_removal.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"

namespace {

constexpr int k_alarm_radius = 30;  // metres round a struck character that hear the shot

}  // namespace

void Player_Tps_Controller::Shoot_Event() {
    Shoot_Now_Ray();
}

void Player_Tps_Controller::Shoot_Now_Ray_AI() {}

void Player_Tps_Controller::Shoot_Now_Ray() {
    if (bullets_in_clip <= 0) return;
    player::play_once(audio_source, fire_sound_selected);
    Shoot_Muzzle(muzzle_effect_selected.get(), muzzle_effect_place_selected.get());
    if (platform::Animator* crosshair_anim = crosshair_ui_anim.get())
        crosshair_anim->play("crosshair_animation");
    gun_aim_recoil();

    const platform::Camera* camera = cam.get();
    const platform::Transform* aim = crosshair.get();
    platform::RaycastHit hit;
    if (camera && aim) {
        const platform::Vec3 origin = camera->transform().position();
        const platform::Vec3 direction = aim->position() - origin;
        if (platform::length(direction) > 0.0f &&
            platform::raycast(origin, platform::normalized(direction), static_cast<float>(range_selected),
                              hit, layer_to_shoot) &&
            hit.collider) {
            platform::GameObject& struck = hit.collider->game_object();
            if (struck.tag().find(must_have_enemy) != std::string::npos) hit_character(struck, hit.point);
            if (struck.compare_tag("AI_Cars") || struck.compare_tag("Five_Star"))
                hit_car(*hit.collider, hit.point);
        }
    }

    // Hit or miss, the round is spent.
    bullets_in_clip -= 1;
    show_bullet_counts();
}

// Everything is looked up on the struck collider's own object; a missing part skips only its step.
void Player_Tps_Controller::hit_character(platform::GameObject& struck, platform::Vec3 point) {
    if (auto* animator = struck.get_component<platform::Animator>()) animator->set_bool("hit_impact", true);
    auto* health = struck.get_component<ai::Generic_Health_System>();
    if (health) health->health_system_ai_ragdoll(damage_selected);
    if (auto* brain = struck.get_component<ai::EnemySubscribe>())
        brain->which_action_behaviour_should_perform_next(&game_object(), k_alarm_radius);
    show_blood_impact(point);
    player::play_once(audio_source2, blood_impact_sound);
    // Also for a body already dead: every hit that still meets its collider counts again.
    if (health && health->health <= 0) player::raise_wanted_level();
}

void Player_Tps_Controller::hit_car(platform::Collider& struck, platform::Vec3 point) {
    if (const platform::GameObject* spark = car_collide_particle.get()) {
        platform::GameObject& copy = spawn_shot_copy(car_sparks_spawned, *spark, point, platform::k_identity);
        if (auto* effect = copy.get_component<platform::ParticleEffect>()) effect->play();
    }
    // The car is the nearest holder of the script at or above the collider: its body colliders sit
    // two levels below it, but a parked car may itself have a parent.
    auto* car = struck.get_component_in_parent<traffic::main_car_ai_script>();
    if (car) car->Car_health -= static_cast<float>(damage_selected);
    player::play_once(audio_source2, car_collide_sound);
    // A wreck raises the level again with every hit.
    if (car && car->Car_health <= 0.0f) player::raise_wanted_level();
}

void Player_Tps_Controller::show_bullet_counts() {
    if (platform::Text* clip = bullets_in_clip_remain.get())
        clip->text = platform::int_to_text(bullets_in_clip);
    if (platform::Text* reserve = total_bullets.get()) {
        reserve->text = " / ";
        reserve->text += platform::int_to_text(total_bullets_selected);
    }
}

void Player_Tps_Controller::gun_aim_recoil() {
    if (camera_shake_effect_action* shaker = shakeit.get()) shaker->start_routine(shaker->shake(0.1f));
}

void Player_Tps_Controller::gun_aim_recoil_default() {
    if (CrossHair* aim = cross_hair_script_ref.get()) aim->resetpos_crosshair();
}
