#pragma once
// A self-contained arcade car on a rigid body: "Vertical" pushes it along its flat forward direction,
// "Horizontal" turns it with a torque, a speed-dependent grip force cancels sideways sliding, and four
// visible wheels spin and steer. Forces are worked out each frame from the input read on the frame
// before and applied in every physics step.

#include <array>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/physics/rigid_body.h"

namespace arcade_car {

class CarController : public platform::Behaviour {
    BOROUGH_COMPONENT(CarController)
public:
    static constexpr platform::Vec3 k_center_of_mass{0.0f, -0.75f, 0.35f};  // car frame, metres
    static constexpr float k_rest_grip = 100.0f;
    static constexpr float k_grip_per_speed = 0.02f;  // per m/s: the grip reaches carGrip at 50 m/s
    static constexpr float k_turn_factor = 800.0f;
    static constexpr float k_steer_degrees = 30.0f;  // front pivots per unit of "Horizontal"
    static constexpr float k_spin_factor = 1.6f;
    static constexpr float k_degrees_per_radian = 57.29578f;

    float horizontal = 0.0f;       // steering axis read last frame, -1..1
    float maxSpeedToTurn = 0.25f;  // m/s of flat speed above which turning and grip act
    platform::Ref<platform::Transform> frontleftwheel;
    platform::Ref<platform::Transform> frontrightwheel;
    platform::Ref<platform::Transform> rearleftwheel;
    platform::Ref<platform::Transform> rearRightwheel;
    platform::Ref<platform::Transform> LFWheelTransform;  // steering pivots
    platform::Ref<platform::Transform> RFWheelTransform;
    float myspeed = 0.0f;  // flat speed, m/s
    float power = 1200.0f;
    float maxSpeed = 50.0f;  // m/s: no drive force at or above
    float carGrip = 70.0f;
    float turnSpeed = 2.5f;
    float slideSpeed = 0.0f;
    platform::Vec3 carRight{1.0f, 0.0f, 0.0f};
    platform::Vec3 carFwd{0.0f, 0.0f, 1.0f};
    platform::Vec3 rotationAmount{0.0f};  // degrees
    float throttle = 0.0f;                // throttle axis read last frame, -1..1
    platform::Vec3 myRight{0.0f};
    platform::Vec3 flatvelo{0.0f};
    platform::Vec3 relativeVelocity{0.0f};
    platform::Vec3 flatDir{0.0f};
    platform::Vec3 carUp{0.0f};  // world, taken once at start
    platform::Ref<platform::Transform> carTransform;
    platform::Ref<platform::RigidBody> thisRigidbody;
    platform::Vec3 engineForce{0.0f};
    float actualGrip = 0.0f;
    platform::Vec3 turnVec{0.0f};
    platform::Vec3 imp{0.0f};
    float rev = 1.0f;
    float actualTurn = 0.0f;
    float carMass = 0.0f;
    // front-left, rear-left, front-right, rear-right; all empty when any wheel is unset.
    std::array<platform::Ref<platform::Transform>, 4> wheelTransform{};
    float deviceAccelerometerSensitivity = 2.0f;  // held, not read
    float deadZone = 0.001f;                      // held, not read

    void start() override;
    void update() override;
    void fixed_update() override;
    void late_update() override;

    // The frame's physics values from the body's current motion; the steps after it read them.
    void compute_physics_values();

    static void declare(auto& t) {
        t.field("maxSpeedToTurn", &CarController::maxSpeedToTurn);
        t.field("frontleftwheel", &CarController::frontleftwheel);
        t.field("frontrightwheel", &CarController::frontrightwheel);
        t.field("rearleftwheel", &CarController::rearleftwheel);
        t.field("rearRightwheel", &CarController::rearRightwheel);
        t.field("LFWheelTransform", &CarController::LFWheelTransform);
        t.field("RFWheelTransform", &CarController::RFWheelTransform);
        t.field("power", &CarController::power);
        t.field("maxSpeed", &CarController::maxSpeed);
        t.field("carGrip", &CarController::carGrip);
        t.field("turnSpeed", &CarController::turnSpeed);
        t.field("deviceAccelerometerSensitivity", &CarController::deviceAccelerometerSensitivity);
        t.field("deadZone", &CarController::deadZone);
    }
};

}  // namespace arcade_car
