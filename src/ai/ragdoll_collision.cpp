// A body striking a character: a vehicle or thrown body faster than 7 m/s knocks an AI character
// down as a ragdoll with harm by speed (and an offence for the wanted level), and knocks the player
// down for 5 health.

#include "ai/enemy_subscribe.h"
#include "ai/ragdoll_helper.h"
#include "ai/role_by_tag.h"
#include "platform/core/game_object.h"
#include "platform/math/vector.h"
#include "platform/physics/collision.h"
#include "player/player_tps_controller.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/wanted_level.h"

namespace ai {

namespace {

constexpr int k_player_alarm_radius = 5;
constexpr int k_car_alarm_radius = 15;
constexpr float k_player_get_up_after = 3.0f;

}  // namespace

void RagdollHelper::on_collision_enter(const platform::Collision& collision) {
    // Static geometry and bodiless colliders strike nothing; nor do the character's own bones, which
    // its capsule meets while it lies (the root is on their layer then): a body thrown by a car would
    // otherwise strike itself and take the car's harm twice.
    if (!collision.rigidbody || !collision.collider) return;
    if (collision.collider->transform().is_child_of(transform())) return;
    // The speed it struck with: read after the step, a car that hit an agent-held capsule (which
    // contacts move only up or down) has already lost much of it.
    struck_by(*collision.collider, platform::length(collision.impact_velocity));
}

void RagdollHelper::struck_by(platform::Collider& other, float speed) {
    if (is_player()) {
        const platform::RigidBody* body = other.attached_rigid_body();
        const bool from_character =
            body && body->game_object().tag().find(must_have_enemy) != std::string::npos;
        if (speed <= k_knock_down_speed || from_character) return;
        set_ragdolled(true);
        auto* controller = get_component<Player_Tps_Controller>();
        const float left =
            controller ? controller->player_health_functionality(k_player_knock_down_harm) : 0.0f;
        if (left > 0.0f) invoke("player_retrive", k_player_get_up_after);
        return;
    }
    if (!is_ai_character()) return;

    const bool car = other.compare_tag("AI_Cars") || other.compare_tag("Five_Star");
    if (platform::AudioSource* source = audio_source.get(); car && source)
        source->play_one_shot(human_collide_car);

    EnemySubscribe* brain = enemy_script.get();
    if (speed <= k_knock_down_speed || !brain) return;
    brain->set_enabled(false);
    set_ragdolled(true);
    if (speed < k_hard_hit_speed) {
        traffic::report_wanted_offence();
        recover_ragdoll(15);
    } else if (speed < k_lethal_hit_speed) {
        traffic::report_wanted_offence();
        recover_ragdoll(30);
    } else {
        recover_ragdoll(100);
        traffic::report_wanted_offence();
    }

    if (speed < k_lethal_hit_speed && other.compare_tag("Player"))
        brain->which_action_behaviour_should_perform_next(&other.game_object(), k_player_alarm_radius);
    if (other.compare_tag("AI_Cars")) {
        take_role_by_tag(*brain);  // civilians flee, the rest fight
        // A car without its script skips the alarm; a car nobody drives (its driver absent) means the
        // player to the alarm.
        if (traffic::main_car_ai_script* script = traffic::car_of(other))
            brain->which_action_behaviour_should_perform_next(script->Player_Driver.get(),
                                                              k_car_alarm_radius);
    }
}

}  // namespace ai
