#include <gtest/gtest.h>

#include "arcade_car/car_controller.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_fixture.h"

namespace {

using arcade_car::CarController;
using platform::Vec3;

// A 1200 kg car floating without gravity or drag, one physics step per frame, so one step's change of
// velocity shows exactly the forces of that step.
class CarControllerTest : public physics_test::PhysicsTest {
protected:
    CarController* car = nullptr;
    platform::RigidBody* rb = nullptr;
    platform::Transform* wheels[4] = {};  // FL, FR, RL, RR
    platform::Transform* pivots[2] = {};

    void build(bool with_wheels = true) {
        platform::GameObject& root = box("car", Vec3(0, 5, 0), Vec3(2, 1, 4));
        rb = &body(root, 1200.0f, false);
        rb->set_angular_drag(0.0f);
        car = &root.add_component<CarController>();
        if (with_wheels) {
            pivots[0] = &object("lf pivot", Vec3(-1, 4.7f, 1.3f), &root.transform()).transform();
            pivots[1] = &object("rf pivot", Vec3(1, 4.7f, 1.3f), &root.transform()).transform();
            wheels[0] = &object("fl", Vec3(-1, 4.7f, 1.3f), pivots[0]).transform();
            wheels[1] = &object("fr", Vec3(1, 4.7f, 1.3f), pivots[1]).transform();
            wheels[2] = &object("rl", Vec3(-1, 4.7f, -1.3f), &root.transform()).transform();
            wheels[3] = &object("rr", Vec3(1, 4.7f, -1.3f), &root.transform()).transform();
            car->frontleftwheel = wheels[0];
            car->frontrightwheel = wheels[1];
            car->rearleftwheel = wheels[2];
            car->rearRightwheel = wheels[3];
            car->LFWheelTransform = pivots[0];
            car->RFWheelTransform = pivots[1];
        }
        steps(1);
    }

    // Sets the motion and last frame's input, works the frame's values out and runs one physics step
    // with them; returns the change of velocity.
    Vec3 one_step(Vec3 velocity, float throttle, float horizontal) {
        car->transform().set_rotation(platform::k_identity);  // undo the last case's turn
        rb->set_velocity(velocity);
        rb->set_angular_velocity(Vec3(0.0f));
        car->throttle = throttle;
        car->horizontal = horizontal;
        car->compute_physics_values();
        steps(1);
        return rb->velocity() - velocity;
    }
    // Heading change after the car turned on its own for a few frames, degrees in (-180, 180].
    float heading_after_turn(Vec3 velocity, float horizontal) {
        one_step(velocity, 0.0f, horizontal);
        const float before = car->transform().euler_angles().y;
        car->horizontal = 0.0f;
        car->compute_physics_values();
        rb->set_velocity(velocity);
        steps(1);
        const float after = car->transform().euler_angles().y;
        float change = after - before;
        if (change > 180.0f) change -= 360.0f;
        if (change <= -180.0f) change += 360.0f;
        return change;
    }
};

TEST_F(CarControllerTest, start_up_sets_the_centre_of_mass_and_orders_the_wheels) {
    build();
    EXPECT_EQ(rb->center_of_mass(), Vec3(0.0f, -0.75f, 0.35f));
    EXPECT_FLOAT_EQ(car->carMass, 1200.0f);
    EXPECT_EQ(car->wheelTransform[0].get(), wheels[0]) << "front-left";
    EXPECT_EQ(car->wheelTransform[1].get(), wheels[2]) << "rear-left";
    EXPECT_EQ(car->wheelTransform[2].get(), wheels[1]) << "front-right";
    EXPECT_EQ(car->wheelTransform[3].get(), wheels[3]) << "rear-right";
    EXPECT_FALSE(world.log().contains("wheel transforms never assigned"));
}

TEST_F(CarControllerTest, missing_wheels_are_logged_and_the_car_still_drives) {
    build(false);
    EXPECT_TRUE(world.log().contains("wheel transforms never assigned"));
    for (const auto& wheel : car->wheelTransform)
        EXPECT_FALSE(wheel);
    const Vec3 dv = one_step(Vec3(0, 0, 5), 1.0f, 0.0f);
    EXPECT_NEAR(dv.z, 0.48f, 1e-3f);
}

TEST_F(CarControllerTest, grip_runs_from_100_at_rest_to_carGrip_at_speed_50) {
    build();
    struct Case {
        float speed;
        float car_grip;
        float grip;
    };
    for (const Case c :
         {Case{0, 70, 100}, {25, 70, 85}, {50, 70, 70}, {80, 70, 70}, {25, 50, 75}, {50, 50, 50}}) {
        car->carGrip = c.car_grip;
        rb->set_velocity(Vec3(0, 0, c.speed));
        car->compute_physics_values();
        EXPECT_NEAR(car->actualGrip, c.grip, 1e-3f) << "speed " << c.speed << " carGrip " << c.car_grip;
    }
}

TEST_F(CarControllerTest, vertical_motion_changes_neither_the_flat_speed_nor_the_forces) {
    build();
    rb->set_velocity(Vec3(0, -20, 10));
    car->throttle = 1.0f;
    car->horizontal = 1.0f;
    car->compute_physics_values();
    EXPECT_FLOAT_EQ(car->myspeed, 10.0f);
    EXPECT_NEAR(car->actualGrip, 94.0f, 1e-3f);  // speed 10 of 50: a fifth of the way to 70
    EXPECT_EQ(car->flatvelo, Vec3(0, 0, 10));
}

TEST_F(CarControllerTest, drive_turn_and_grip_act_by_flat_speed) {
    build();
    const float dt = k_step;
    const float drive = 1200.0f * dt * dt;  // dv of full throttle in one step: power x dt x dt
    struct Case {
        const char* name;
        Vec3 velocity;
        float turn_threshold;
        bool drives;
        bool grips;
        bool turns;
    };
    const Case cases[] = {
        {"below 0.25: drive only", Vec3(0.15f, 0, 0.15f), 0.25f, true, false, false},
        // 0.1875 and 0.25 give a flat speed of exactly 0.3125 in floats.
        {"at exactly the threshold: drive and grip, no turn", Vec3(0.1875f, 0, 0.25f), 0.3125f, true, true,
         false},
        {"above 0.25: everything", Vec3(1, 0, 10), 0.25f, true, true, true},
        {"at maxSpeed: no drive, turn and grip still act", Vec3(3, 0, 50), 0.25f, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->maxSpeedToTurn = c.turn_threshold;
        const Vec3 dv = one_step(c.velocity, 1.0f, 1.0f);
        EXPECT_NEAR(dv.z, c.drives ? drive : 0.0f, 1e-3f);
        const float grip = platform::lerp(100.0f, 70.0f, platform::length(c.velocity) * 0.02f);
        EXPECT_NEAR(dv.x, c.grips ? -grip * c.velocity.x * dt * dt : 0.0f, 1e-4f);
        EXPECT_EQ(platform::length(rb->angular_velocity()) > 1e-4f, c.turns);
    }
}

TEST_F(CarControllerTest, reversing_steers_the_other_way) {
    build();
    const float forward = heading_after_turn(Vec3(0, 0, 5), 1.0f);
    const float reverse = heading_after_turn(Vec3(0, 0, -5), 1.0f);
    EXPECT_GT(forward, 0.01f) << "steering right while driving forward turns right";
    EXPECT_LT(reverse, -0.01f) << "the same steering while reversing turns the car the other way";
    car->horizontal = 1.0f;
    rb->set_velocity(Vec3(0, 0, -5));
    car->compute_physics_values();
    EXPECT_EQ(car->rev, -1.0f);
    EXPECT_EQ(car->actualTurn, -1.0f);
}

TEST_F(CarControllerTest, forces_use_the_input_of_the_frame_before) {
    build();
    world.input().set_axis("Vertical", 1.0f);
    steps(1);  // the update reads the axis after working out this frame's force
    EXPECT_FLOAT_EQ(car->throttle, 1.0f);
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    steps(1);  // this frame's step still uses the force worked out before the axis was read
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 0.48f, 1e-3f);
}

TEST_F(CarControllerTest, the_visible_wheels_steer_and_spin) {
    build();
    rb->set_velocity(Vec3(0, 0, 10));
    world.input().set_axis("Horizontal", 0.5f);
    steps(1);  // reads the axis
    rb->set_velocity(Vec3(0, 0, 10));
    const platform::Quat rear_before = wheels[2]->local_rotation();
    steps(1);
    for (platform::Transform* pivot : pivots)
        EXPECT_NEAR(pivot->local_euler_angles().y, 15.0f, 1e-3f);
    // relativeVelocity.z x 1.6 x dt x 57.29578 degrees about the wheel's own x axis.
    const float degrees = car->relativeVelocity.z * 1.6f * k_step * 57.29578f;
    EXPECT_GT(degrees, 0.5f);
    const platform::Quat expected = rear_before * platform::quat_from_euler(degrees, 0, 0);
    EXPECT_TRUE(platform::rotations_equal(wheels[2]->local_rotation(), expected));
}

}  // namespace
