// The car's own motion: the player's buttons, the drive and grip forces, the turn, the engine pitch.

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {
namespace {

constexpr float k_steer_ramp_rate = 3.0f;      // car_speed_axis units per second
constexpr float k_player_steer_scale = 0.03f;  // inputX per unit of car_speed_axis x steering

}  // namespace

void main_car_ai_script::GetInput() {
    const platform::Input& in = platform::input();
    if (in.button("Race")) {
        inputY = 1.0f;
    } else if (in.button("Brake")) {
        inputY = -1.0f;
    } else {
        inputY = 0.0f;
    }
    const float dt = platform::delta_time();
    if (in.button("Left")) {
        if (car_speed_axis > -1.0f) car_speed_axis -= k_steer_ramp_rate * dt;
    } else if (in.button("Right")) {
        if (car_speed_axis < 1.0f) car_speed_axis += k_steer_ramp_rate * dt;
    }
    if (in.button("Left") || in.button("Right")) {
        inputX = car_speed_axis * steering * k_player_steer_scale;
    } else {
        inputX = 0.0f;
        car_speed_axis = 0.0f;
    }
}

void main_car_ai_script::Accelerate_steer_mechanics() {
    platform::RigidBody* body = car_rigidbody.get();
    if (!body) return;
    platform::Transform& car = transform();
    const float dt = platform::delta_time();

    const platform::Vec3 local_velocity = car.inverse_transform_direction(body->velocity());
    xVel = local_velocity.x;
    zVel = local_velocity.z;

    // An AI car brakes by pressing itself into the road harder the faster it goes; the player's
    // brake button reverses instead.
    const bool drive = inputY > 0.0f ? FtiresOnGround > 0 : (BtiresOnGround == 0 || check_player);
    if (drive) {
        body->add_force(car.forward() * inputY * horsepower * k_drive_factor * dt);
    } else if (inputY <= 0.0f) {
        body->add_force(car.up() * std::fabs(zVel) * k_brake_press);
    }

    if (tiresOnGround >= 4) {
        body->add_force(car.right() * xVel * tireGrip * k_grip_factor * dt);
        body->add_force(car.up() * std::fabs(zVel) * k_down_force * dt);
    } else {
        // Off the ground the car falls at twice the world's gravity.
        platform::Vec3 gravity(0.0f, -9.81f, 0.0f);
        if (const platform::PhysicsWorld* world = platform::physics_world())
            gravity = world->settings().gravity;
        body->add_force(car.up() * -1.0f * dt + gravity * body->mass());
    }

    // No turning at a standstill: the turn is limited by the forward speed.
    const float limit = std::fabs(zVel * k_turn_per_speed);
    const float turn = std::clamp(inputX * dt * steering, -limit, limit);
    platform::Vec3 spin = body->angular_velocity();
    spin.y = 0.0f;
    body->set_angular_velocity(spin);
    const float degrees = zVel < 0.0f ? -2.0f * turn : 2.0f * turn;
    car.rotate(platform::Vec3(0.0f, degrees, 0.0f), platform::Space::self);
}

void main_car_ai_script::engine_sound() {
    platform::AudioSource* engine = car_audio_source.get();
    if (!engine || player_horse_power == 0.0f) return;
    engine->set_pitch(zVel / player_horse_power + 1.0f);
}

}  // namespace traffic
