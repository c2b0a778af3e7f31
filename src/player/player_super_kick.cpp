// The super kick: beside a car body the kick button shows; the kick turns the player to the car, and
// the clip's event sends the car flying.

#include <span>

#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "player/player_tps_controller.h"
#include "traffic/main_car_ai_script.h"

namespace {
constexpr float k_kick_reach = 0.3f;          // metres round the right foot
constexpr float k_kick_speed = 60.0f;         // m/s given to the car along the kick
constexpr float k_kick_lift = 0.1f;           // upward part of the kick's direction
constexpr float k_kicked_car_health = 10.0f;  // a kicked car is left nearly wrecked

// The car a collider belongs to: the nearest ancestor, the collider's own object included, that
// carries the car behaviour (parked cars hang under other objects, so the root need not be it).
traffic::main_car_ai_script* car_of(platform::Collider& collider) {
    for (platform::Transform* t = &collider.transform(); t; t = t->parent()) {
        if (auto* car = t->game_object().get_component<traffic::main_car_ai_script>()) return car;
    }
    return nullptr;
}
}  // namespace

void Player_Tps_Controller::super_kick() {
    // A car gone (recycled, destroyed) since the button showed: kick where the player faces.
    if (const platform::Transform* car = trigger_object_hitting_car.get())
        transform().look_at(car->position());
    if (platform::Animator* animator = m_Animator.get()) animator->play("SuperKick");
}

void Player_Tps_Controller::Super_Kick_Event() {
    if (const platform::Transform* foot = Right_foot.get()) {
        const int found = platform::overlap_sphere(foot->position(), k_kick_reach, hit_front_hurt_boxes);
        for (platform::Collider* c :
             std::span(hit_front_hurt_boxes.data(), static_cast<std::size_t>(found))) {
            if (!c->compare_tag("AI_Cars")) continue;
            platform::Vec3 direction =
                platform::normalized(c->transform().position() - transform().position());
            direction += k_kick_lift * platform::k_up;
            if (auto* body = c->transform().root().game_object().get_component<platform::RigidBody>())
                body->add_force(direction * k_kick_speed, platform::ForceMode::velocity_change);
            if (traffic::main_car_ai_script* car = car_of(*c)) car->Car_health = k_kicked_car_health;
            if (platform::AudioSource* source = audio_source.get(); source && !right_kick_hit_audio.empty())
                source->play_one_shot(right_kick_hit_audio);
            break;
        }
    }
    if (platform::GameObject* button = kick_btn.get()) button->set_active(false);
}
