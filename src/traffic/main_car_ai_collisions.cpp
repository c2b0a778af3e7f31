// Crashes: damage to the other car or to this one against a building, the crash sounds, and the crash
// effect, which only a player-driven car shows.

#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {
namespace {

bool is_car_tag(const platform::Collider& collider) {
    return collider.compare_tag("AI_Cars") || collider.compare_tag("Five_Star");
}

void play_on(platform::AudioSource* source, const platform::AudioClip& clip) {
    if (source) source->play_one_shot(clip);
}

}  // namespace

bool main_car_ai_script::first_contact_with(platform::GameObject& struck) {
    const double now = platform::game_time();
    const bool repeat = last_struck_.get() == &struck && now - last_struck_at_ < k_crash_repeat_seconds;
    last_struck_ = &struck;
    last_struck_at_ = now;
    return !repeat;
}

void main_car_ai_script::on_collision_enter(const platform::Collision& collision) {
    platform::Collider* other = collision.collider;
    if (!other) return;
    platform::AudioSource* crash_audio = car_collision_audiosource.get();
    platform::ParticleEffect* effect = particle_for_collision.get();

    auto place_effect = [&] {
        platform::GameObject* holder = collision_particle.get();
        if (!holder || collision.contact_count <= 0) return;
        const platform::ContactPoint& contact = collision.contacts[0];
        holder->transform().set_position_and_rotation(
            contact.point, platform::from_to_rotation(platform::Vec3(0.0f, 1.0f, 0.0f), contact.normal));
    };

    // The car a car collider belongs to, and the building as its own object: each struck once however
    // many of this car's colliders meet it.
    main_car_ai_script* struck_car = is_car_tag(*other) ? car_of(*other) : nullptr;
    if (struck_car == this) return;
    const bool building = other->compare_tag("Buildings");
    if (struck_car || building) {
        platform::GameObject& struck = struck_car ? struck_car->game_object() : other->game_object();
        if (!first_contact_with(struck)) return;
    }

    if (check_player) {
        if (is_car_tag(*other)) {
            if (struck_car) struck_car->Car_health -= k_crash_damage_by_player;
            place_effect();
            if (effect) effect->play();
            play_on(crash_audio, car_collide_sound);
        } else if (building) {
            Car_health -= k_crash_damage;
            play_on(crash_audio, human_collide_sound);
            place_effect();
            if (effect) effect->play();
        } else if (other->compare_tag("props")) {
            // Knocked loose: the prop leaves its group and falls under physics.
            other->transform().set_parent(nullptr);
            if (platform::RigidBody* body = other->attached_rigid_body()) body->set_is_kinematic(false);
            if (effect) effect->play();
            play_on(crash_audio, car_collide_sound);
        }
        return;
    }
    if (is_car_tag(*other)) {
        if (struck_car) struck_car->Car_health -= k_crash_damage;
        play_on(crash_audio, car_collide_sound);
    } else if (building) {
        Car_health -= k_crash_damage;
        play_on(crash_audio, human_collide_sound);
    }
}

}  // namespace traffic
