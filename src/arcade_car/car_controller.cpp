/*
 * Turns two input axes into drive, turning and grip forces on a rigid body, and poses the wheels
 * to match. Each frame derives the forces from the body's motion, physics steps apply them, and
 * the late update reads the same frame's velocity to spin the wheels.
 */
#include "arcade_car/car_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

namespace arcade_car {

void CarController::start() {
    carTransform = &transform();
    thisRigidbody = get_component<platform::RigidBody>();
    carUp = transform().up();
    carFwd = platform::k_forward;
    carRight = platform::k_right;
    if (!frontleftwheel || !frontrightwheel || !rearleftwheel || !rearRightwheel) {
        platform::log("wheel transforms never assigned");
    } else {
        // All or nothing: one unset wheel leaves the whole array empty, and none of them spins.
        wheelTransform = {frontleftwheel, rearleftwheel, frontrightwheel, rearRightwheel};
    }
    if (platform::RigidBody* body = thisRigidbody.get()) {
        carMass = body->mass();
        body->set_center_of_mass(k_center_of_mass);
    } else {
        platform::log("CarController on " + name() + ": no rigid body on the object, the car stays still");
    }
}

void CarController::compute_physics_values() {
    const platform::RigidBody* body = thisRigidbody.get();
    // Without a body the derived values keep their zeros, so the wheels don't roll, though the
    // front pivots still steer.
    if (!body) return;
    const platform::Transform& own = transform();
    myRight = own.right();
    flatvelo = body->velocity();
    flatvelo.y = 0.0f;
    const platform::Vec3 forward = own.forward();
    // A car pointing straight up or down has no flat forward: normalising gives zero, never NaN.
    flatDir = platform::normalized(platform::Vec3(forward.x, 0.0f, forward.z));
    relativeVelocity = own.inverse_transform_direction(flatvelo);
    slideSpeed = platform::dot(myRight, flatvelo);
    myspeed = platform::length(flatvelo);
    rev = platform::sign(platform::dot(flatvelo, flatDir));
    engineForce = flatDir * power * throttle * carMass;
    // Reversing flips the steering, as in a real car. Standing still gives rev 0 and flips it too,
    // but no torque is applied at that speed.
    actualTurn = rev < 0.1f ? -horizontal : horizontal;
    turnVec = carUp * turnSpeed * actualTurn * carMass * k_turn_factor;
    // Grip moves from k_rest_grip to carGrip with speed: at 25 m/s the factor is 0.5, giving 85
    // with the default values.
    actualGrip = platform::lerp(k_rest_grip, carGrip, myspeed * k_grip_per_speed);
    // The minus sign makes the force oppose the slide, so drifting right pushes the car left.
    imp = myRight * -(actualGrip * slideSpeed * carMass);
}

void CarController::update() {
    compute_physics_values();
    const platform::Input& in = platform::input();
    horizontal = in.axis("Horizontal");
    throttle = in.axis("Vertical");
}

void CarController::fixed_update() {
    platform::RigidBody* body = thisRigidbody.get();
    if (!body) return;
    const float dt = platform::delta_time();
    // The force constants are tuned with the step time included. At full throttle, 1200 power,
    // 1200 kg and a 0.02 s step give 28800 N, about 2.4 times the car's weight.
    if (myspeed < maxSpeed) body->add_force(engineForce * dt, platform::ForceMode::force);
    if (myspeed > maxSpeedToTurn) {
        body->add_torque(turnVec * dt, platform::ForceMode::force);
        body->add_force(imp * dt, platform::ForceMode::force);
    } else if (myspeed == maxSpeedToTurn) {
        body->add_force(imp * dt, platform::ForceMode::force);
    }
}

void CarController::late_update() {
    platform::Transform* left_pivot = LFWheelTransform.get();
    platform::Transform* right_pivot = RFWheelTransform.get();
    if (left_pivot) {
        const platform::Vec3 euler = left_pivot->local_euler_angles();
        // Only the y angle is steered; the right pivot also takes its x and z from the left one.
        const platform::Vec3 steered(euler.x, horizontal * k_steer_degrees, euler.z);
        left_pivot->set_local_euler_angles(steered);
        if (right_pivot) right_pivot->set_local_euler_angles(steered);
    }
    // Forward speed becomes degrees for this frame: 10 m/s at 1/60 s gives about 15.3. Reversing
    // makes it negative, so the wheels roll back.
    rotationAmount =
        carRight * relativeVelocity.z * k_spin_factor * platform::delta_time() * k_degrees_per_radian;
    for (const platform::Ref<platform::Transform>& wheel : wheelTransform) {
        if (platform::Transform* w = wheel.get()) w->rotate(rotationAmount, platform::Space::self);
    }
}

}  // namespace arcade_car
