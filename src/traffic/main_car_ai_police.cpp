// The police car's chase: brake near the player (or when stuck close by), let the officer out to
// fight, and leave the city for good once the camera is far from the empty car.

#include "platform/core/camera.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {

// Called by late_update after inputY has been chosen, so an isbrake set here cuts the drive from
// the next frame on. Nothing in this method releases the brake again.
void main_car_ai_script::police_mechanics() {
    const platform::Transform* player = target.get();
    if (!player) return;
    const float d = platform::distance(transform().position(), player->position());
    const platform::RigidBody* body = car_rigidbody.get();
    // A car without a rigid body reads as speed 0.
    const float speed = body ? platform::length(body->velocity()) : 0.0f;
    const bool stopped = speed <= k_police_stop_speed;
    // Inside this distance the car brakes at any speed, but the officer waits until it has
    // stopped. In the wider stuck range it must already be at a stop before the brake is set.
    if (d <= k_police_brake_distance) {
        isbrake = true;
        if (stopped) police_out_of_car_mechanics();
    } else if (stopped && d <= k_police_stuck_distance) {
        isbrake = true;
        police_out_of_car_mechanics();
    }
}

// Advances one step per call: the door swings open, then the officer moves to police_idle_pos,
// then he is handed over to his own AI. The door is tested before it is turned below, so he starts
// moving on a later call than the one that finishes the swing. Without an officer the door still
// opens and the handover is skipped.
void main_car_ai_script::police_out_of_car_mechanics() {
    platform::GameObject* door = car_door.get();
    platform::GameObject* officer = Driver.get();
    const platform::Quat open = platform::quat_from_euler(0.0f, k_door_open_yaw, 0.0f);
    const float dt = platform::delta_time();
    if (door && officer && platform::rotations_equal(door->transform().local_rotation(), open)) {
        platform::Transform& walker = officer->transform();
        const platform::Transform* door_point = police_idle_pos.get();
        if (door_point && platform::positions_equal(walker.position(), door_point->position())) {
            if (ai::EnemySubscribe* brain = driver_enemy_subscribe_script.get()) {
                brain->types_of_ai = ai::AI_Types::Police_AI;
                brain->ai_behaviour_action = ai::AI_Behaviour_Actions::Melee_Fight_and_shooting;
            }
            if (platform::CapsuleCollider* capsule = driver_capsule.get()) capsule->set_enabled(true);
            if (platform::NavMeshAgent* agent = driver_agent.get()) agent->set_enabled(true);
            if (ai::EnemySubscribe* brain = driver_enemy_subscribe_script.get()) {
                platform::GameObject* player = target ? &target->game_object() : nullptr;
                brain->define_statically_target(player);
            }
            if (platform::Animator* anim = driver_anim.get()) anim->set_bool("Sit_Idle_In_Car", false);
            // Detached from the seat, so the car's later movement no longer carries him along.
            walker.set_parent(nullptr);
            if (platform::RigidBody* body = driver_rigid.get()) body->set_is_kinematic(false);
            // From the next frame late_update leaves before the chase, so this handover is not
            // repeated.
            not_more_police = true;
            check_player = false;
        } else if (door_point) {
            // Arrival is tested at the next call, before any further move.
            walker.set_position(
                platform::move_towards(walker.position(), door_point->position(), k_officer_walk_speed * dt));
        }
    }
    if (door) {
        platform::Transform& hinge = door->transform();
        hinge.set_local_rotation(
            platform::rotate_towards(hinge.local_rotation(), open, k_door_swing_speed * dt));
    }
    if (platform::Animator* anim = driver_anim.get()) anim->set_bool("out_car", true);
}

// Measures from the camera to the car, not to the officer. Unlike Check_Waypoint_Distance, which
// switches a car off for reuse, this destroys it. Without a camera the car stays.
void main_car_ai_script::police_car_destroy() {
    const platform::Camera* view = cam.get();
    if (view && platform::distance(view->transform().position(), transform().position()) >
                    static_cast<float>(radius_to_destroy_vehicle))
        platform::destroy(game_object());
}

}  // namespace traffic
