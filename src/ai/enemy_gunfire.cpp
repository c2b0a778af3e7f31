// The armed chase: the shooting decision, the shot, the reload cycle and the muzzle effects.

#include <string_view>

#include "ai/enemy_subscribe.h"
#include "platform/core/time.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/particle_effect.h"
#include "player/effect_pool.h"
#include "player/player_tps_controller.h"
#include "player/timed_removal.h"
#include "traffic/main_car_ai_script.h"

namespace ai {

using platform::Vec3;

namespace {

constexpr float k_refill_delay = 2.0f;    // seconds of game time from the start of a reload
constexpr float k_spread = 0.09f;         // largest sideways offset added to a shot's direction
constexpr float k_blind_stopping = 1.0f;  // m: with no line of fire the character walks right up
constexpr float k_car_damage_per_hit = 5.0f;

void play(platform::AudioSource* source, const platform::AudioClip& clip) {
    if (source && !clip.empty()) source->play_one_shot(clip);
}

bool is_car_tag(const platform::GameObject& object) {
    return object.compare_tag("AI_Cars") || object.compare_tag("Five_Star");
}

// A seated player hangs under the car's seat, so some object above it is a car body. Looking past the
// root keeps this true for a car that is itself parented (an environment car).
bool sits_in_car(const platform::Transform& foe) {
    for (const platform::Transform* t = foe.parent(); t; t = t->parent()) {
        if (is_car_tag(t->game_object())) return true;
    }
    return false;
}

// Where a shot at `foe` goes: the spine of its skeleton, else (a target with no skeleton) its origin.
Vec3 aim_point(const platform::Transform& foe) {
    if (const auto* humanoid = foe.game_object().get_component<platform::Humanoid>()) {
        if (const platform::Transform* spine = humanoid->bone(platform::HumanBone::spine))
            return spine->position();
    }
    return foe.position();
}

}  // namespace

void EnemySubscribe::shooting_pose_off() {
    platform::Animator* animator = m_Animator.get();
    if (!animator) return;
    if (!which_gun_animation_will_run.empty()) animator->set_bool(which_gun_animation_will_run, false);
    animator->set_bool("Reloading", false);
    animator->set_bool("Have_Bullets", false);
}

bool EnemySubscribe::line_of_fire(const platform::Transform& foe, Vec3 spread, platform::RaycastHit& hit) {
    // A character without a spine has no place to shoot from: it never sees the target.
    const platform::Transform* spine = enemy_spine.get();
    if (!spine) return false;
    const Vec3 origin = spine->position();
    return platform::raycast(origin, aim_point(foe) - origin + spread, platform::k_infinity, hit,
                             shoot_layer) &&
           hit.collider;
}

void EnemySubscribe::Shooting_AI_overall() {
    platform::NavMeshAgent* a = agent.get();
    platform::Transform* foe = fight_target();
    if (!a || !foe) return;
    platform::Animator* animator = m_Animator.get();
    if (a->remaining_distance() > distance_to_shoot) {
        shooting_pose_off();
        return;
    }
    platform::RaycastHit hit;
    const bool ray_hit = line_of_fire(*foe, Vec3(0.0f), hit);
    const bool in_car = sits_in_car(*foe);
    if (ray_hit || in_car) {
        a->stopping_distance = default_stoppingdistance;
        if (in_car || hit.collider->game_object().compare_tag("Player")) {
            if (selected_local_bullets >= 1) {
                reload_once = false;
                get_target_for_bullets_to_go_towards = foe;
                ai_shoot_eventcall_once = false;
                if (animator) {
                    if (!which_gun_animation_will_run.empty())
                        animator->set_bool(which_gun_animation_will_run, true);
                    animator->set_bool("Have_Bullets", true);
                    animator->set_bool("Reloading", false);
                }
                target_rotation_axis();
            } else if (selected_max_reload <= 0) {
                Change_behaviour_AI_from_shooting_Imediate();
                can_shoot_short_guns = false;
                can_shoot_big_guns = false;
            } else {
                if (animator) {
                    if (!which_gun_animation_will_run.empty())
                        animator->set_bool(which_gun_animation_will_run, true);
                    animator->set_bool("Reloading", true);
                    animator->set_bool("Have_Bullets", false);
                }
                // One refill per reloading frame, as ever; but a frame that a panel has frozen moves no
                // time, and scheduling on it would pile up calls for as long as the panel stays open.
                if (platform::delta_time() > 0.0f) invoke("Refill_Bullets", k_refill_delay);
            }
            return;
        }
    }
    a->stopping_distance = k_blind_stopping;
    if (animator) {
        animator->set_bool("Have_Bullets", false);
        animator->set_bool("Reloading", false);
    }
}

void EnemySubscribe::Refill_Bullets() {
    // Refills still due from the same reload top the magazine up again once firing has cleared the flag.
    if (ai_shoot_eventcall_once) return;
    ai_shoot_eventcall_once = true;
    selected_local_bullets = selected_local_bullets_remain_default;
}

void EnemySubscribe::Shoot_Event() {
    rotation_random_shoot = Vec3(platform::random_range_float(-k_spread, k_spread), 0.0f, 0.0f);
    platform::Transform* foe = fight_target();
    platform::RaycastHit hit;
    if (foe && line_of_fire(*foe, rotation_random_shoot, hit)) {
        platform::GameObject& struck = hit.collider->game_object();
        // The player is always reached through its controller: a seated player's collider root is
        // the car.
        Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
        if (struck.compare_tag("Player")) {
            if (player) {
                if (platform::Animator* player_animator = player->m_Animator.get())
                    player_animator->set_bool("player_hit_impact", true);
                show_player_blood(hit.point);
                play(player->audio_source2.get(), blood_impact_sound);
                player->player_health_functionality(selected_gun_damage);
            }
        } else if (struck.compare_tag("near_player")) {
            play(audio_source.get(), nearby_soundeffect);
        } else if (struck.compare_tag("car_sit_trigger")) {
            if (player) {
                show_player_blood(hit.point);
                play(player->audio_source2.get(), blood_impact_sound);
                player->player_health_functionality(selected_gun_damage);
            }
        } else if (is_car_tag(struck)) {
            if (const platform::GameObject* impact = car_blood_impact.get()) {
                platform::GameObject& copy =
                    spawn_shot_copy(car_impacts_spawned, *impact, hit.point, platform::k_identity);
                if (auto* effect = copy.get_component<platform::ParticleEffect>()) effect->play();
            }
            // The car is the nearest holder of the script at or above the collider, also for a
            // parked car that has a parent of its own.
            if (auto* car = hit.collider->get_component_in_parent<traffic::main_car_ai_script>())
                car->Car_health -= k_car_damage_per_hit;
            play(audio_source.get(), blood_impact_sound);
        }
    }
    selected_local_bullets -= 1;
    if (selected_local_bullets <= 0 && !reload_once) {
        reload_once = true;
        selected_max_reload -= 1;
    }
    Sound_Method(selected_gun_shoot_sound);
    Shoot(selected_gun_muzzleeffect.get(), selected_gun_muzzle_effect_place.get());
}

void EnemySubscribe::show_player_blood(Vec3 point) {
    Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
    if (!player) return;
    // The pool grows with this character's template; one that has none borrows the controller's.
    const platform::GameObject* source = blood_impact.get();
    if (!source) source = player->blood_impact.get();
    platform::GameObject* splash = take_free_effect(
        player->all_blood_impacts_spawned, source, player->parent_object_in_which_blood_impact_spawned.get());
    if (!splash) return;
    splash->set_active(true);
    splash->transform().set_position_and_rotation(point, platform::k_identity);
    if (auto* effect = splash->get_component<platform::ParticleEffect>()) effect->play();
}

void EnemySubscribe::Shoot(platform::GameObject* muzzleEffect, platform::GameObject* muzzleEffectPlace) {
    if (!muzzleEffectPlace) return;
    platform::Transform& place = muzzleEffectPlace->transform();
    if (muzzleEffect) {
        platform::GameObject& copy =
            spawn_shot_copy(muzzle_effects_spawned, *muzzleEffect, place.position(), place.rotation());
        copy.transform().set_parent(&place);
    }
    if (Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get())
        player->Shoot_Muzzle(nullptr, muzzleEffectPlace);
}

void EnemySubscribe::Sound_Method(const platform::AudioClip& fire) {
    play(audio_source.get(), fire);
}

void EnemySubscribe::ReloadSound() {
    play(audio_source.get(), selected_reload_sound);
}

}  // namespace ai
