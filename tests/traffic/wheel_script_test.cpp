/*
 * Exercises the script of a single car wheel: how it finds the ground, lowers or raises the
 * visible wheel, reports contact to its car, steers and spins. The fixture builds car, wheel,
 * pivot and tyre at one point, links them and runs one step, so its tests begin with start-up
 * done. Ground contact sets a goal position that the tyre approaches over several steps, while
 * changes of contact are written to the car's touch flags. The table of ground distances builds a
 * new world for each case instead of using the fixture.
 */
#include <gtest/gtest.h>

#include "platform/math/rotation.h"
#include "platform/physics/physics_fixture.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/wheel_script.h"

namespace {

using platform::Vec3;
using traffic::main_car_ai_script;
using traffic::wheel_script;

// A car object with one wheel: the wheel's sphere (radius 0.6, travel 0.2) and its visible wheel.
class WheelTest : public physics_test::PhysicsTest {
protected:
    main_car_ai_script* car = nullptr;
    wheel_script* wheel = nullptr;
    platform::GameObject* visible = nullptr;
    // Sits between wheel and tyre, but the script is not told of it until the steering test sets
    // turnObj.
    platform::GameObject* pivot = nullptr;

    // The floor's top is at y = 0, so wheel_height is also the height of the wheel centre above
    // the ground. Without a floor the wheel hangs free.
    void build(float wheel_height, bool floor) {
        if (floor) box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        platform::GameObject& body = object("car", Vec3(0, wheel_height, 0));
        car = &body.add_component<main_car_ai_script>();
        car->mission_car = true;  // stays switched on where it is placed
        platform::GameObject& w = sphere("wheel", Vec3(0, wheel_height, 0), 0.6f, &body.transform());
        pivot = &object("pivot", Vec3(0, wheel_height, 0), &w.transform());
        visible = &object("tyre", Vec3(0, wheel_height, 0), &pivot->transform());
        wheel = &w.add_component<wheel_script>();
        // Both links are made before the first step, so start-up already sees them.
        wheel->body_and_wheel_meshes = &body;
        wheel->wheelObj = visible;
        steps(1);
    }
};

TEST_F(WheelTest, start_up_takes_the_radius_and_the_travel_from_the_sphere) {
    build(3.0f, true);
    EXPECT_FLOAT_EQ(wheel->radius, 0.6f);
    EXPECT_FLOAT_EQ(wheel->suspensionRange, 0.2f);
    // The tyre is placed at the same point as its parent, so its local start position is zero.
    EXPECT_EQ(wheel->WheelstartPos, Vec3(0.0f));
}

TEST(WheelScript, ground_distance_sets_contact_and_the_suspension_goal) {
    struct Case {
        const char* name;
        float height;  // wheel centre above the floor's top
        bool floor;
        bool contact;
        float drop;  // goal below the start position
    };
    // The drop is the height less the 0.6 radius, held between zero and the 0.2 travel. At 0.7
    // that leaves 0.1, at 0.3 it would be negative and becomes 0, and at 3.0 it stops at 0.2.
    const Case cases[] = {
        {"ray hits nothing: no contact, full travel", 3.0f, false, false, 0.2f},
        {"floor far below: no contact, full travel", 3.0f, true, false, 0.2f},
        {"floor within the travel: contact, partly lowered", 0.7f, true, true, 0.1f},
        {"floor inside the wheel's own radius: contact, at the start position", 0.3f, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TestWorld fresh;  // each case in its own world
        // Uses the engine owned by the world above, so it must be declared after it; it is then
        // destroyed first.
        platform::PhysicsWorld physics_here{fresh.engine()};
        if (c.floor) {
            auto& f = fresh.create("floor");
            f.transform().set_position(Vec3(0, -0.5f, 0));
            f.add_component<platform::BoxCollider>().set_size(Vec3(20, 1, 20));
        }
        auto& body = fresh.create("car");
        auto& script = body.add_component<main_car_ai_script>();
        script.mission_car = true;  // stays switched on where it is placed
        auto& w = fresh.create("wheel", &body.transform());
        w.transform().set_position(Vec3(0, c.height, 0));
        w.add_component<platform::SphereCollider>().set_radius(0.6f);
        auto& tyre = fresh.create("tyre", &w.transform());
        auto& ws = w.add_component<wheel_script>();
        ws.body_and_wheel_meshes = &body;
        ws.wheelObj = &tyre;
        fresh.step(1, 0.02f);
        fresh.step(1, 0.02f);
        EXPECT_EQ(ws.touchGround, c.contact);
        // One wheel sets all four flags, so where contact is expected every one of them must be
        // up.
        EXPECT_EQ(script.touchLF && script.touchRF && script.touchLB && script.touchRB, c.contact);
        EXPECT_NEAR(ws.goalPos.y, -c.drop, 1e-4f);
        // While dropping, each step closes a fifth of the remaining gap (0.02 x 10), so a gap of
        // 0.2 is below the tolerance after about 24 steps; 300 leave plenty of room.
        fresh.step(300, 0.02f);
        EXPECT_NEAR(tyre.transform().local_position().y, -c.drop, 1e-3f) << "the wheel settles at its goal";
    }
}

TEST_F(WheelTest, contact_is_reported_to_the_car_only_when_it_changes) {
    build(0.7f, true);
    steps(1);
    ASSERT_TRUE(car->touchLF);
    // Written by hand as a marker: if the script reported on every step, it would turn true again.
    car->touchLF = false;  // another wheel of the car reported last
    steps(3);
    EXPECT_FALSE(car->touchLF) << "an unchanged contact writes nothing";
    wheel->transform().set_position(Vec3(0, 5, 0));
    steps(1);
    EXPECT_FALSE(wheel->touchGround);
    // The same marker the other way round, now that the loss of contact has already been reported.
    car->touchLF = true;
    steps(1);
    EXPECT_TRUE(car->touchLF);
}

TEST_F(WheelTest, a_rising_wheel_moves_faster_than_a_dropping_one) {
    build(3.0f, false);
    // Hanging: goal 0.2 below, dropping at 10 per second.
    const float dt = 0.02f;
    // The fixture has run exactly one step, so this is the first move: 0.2 x 0.02 x 10 = 0.04
    // down.
    const float first_drop = -visible->transform().local_position().y;
    EXPECT_NEAR(first_drop, 0.2f * dt * 10.0f, 1e-4f);
    visible->transform().set_local_position(Vec3(0, -1.0f, 0));  // far below the goal: rising
    steps(1);
    // The gap up to the goal at -0.2 is 0.8, and rising uses 14 instead of 10: 0.8 x 0.02 x 14 =
    // 0.224, ending at -0.776.
    EXPECT_NEAR(visible->transform().local_position().y, -1.0f + 0.8f * dt * 14.0f, 1e-4f);
}

TEST_F(WheelTest, the_pivot_steers_by_input_and_the_wheel_spins_by_forward_speed) {
    build(3.0f, false);
    wheel->turnObj = pivot;
    car->inputX = 0.5f;
    car->zVel = 10.0f;
    const platform::Quat before = visible->transform().local_rotation();
    steps(1);
    // Spin: 10 m/s x 0.02 s x 100 = 20 degrees about the wheel's own x axis.
    const platform::Quat spun = before * platform::angle_axis(20.0f, platform::k_right);
    EXPECT_TRUE(platform::rotations_equal(visible->transform().local_rotation(), spun));
    // This step spins the tyre on to 40 degrees, yet the pivot is expected to follow the 20 it had
    // beforehand, so the script must read the tyre for the pivot before spinning it.
    steps(1);
    // The pivot takes the wheel's quaternion x and z as degrees (a quirk kept on purpose): 20 degrees of
    // spin gives x = sin(10 deg) = 0.17 "degrees".
    const platform::Quat q_at_read = spun;
    // Half input steers by 0.5 x 33 = 16.5 degrees about y.
    const platform::Quat expected = platform::quat_from_euler(q_at_read.x, 0.5f * 33.0f, q_at_read.z);
    EXPECT_TRUE(platform::rotations_equal(pivot->transform().local_rotation(), expected));
}

// Neither the car nor the visible wheel is linked here; contact must still be found, and the log
// must name the object.
TEST_F(WheelTest, a_wheel_without_a_car_still_finds_the_ground_and_logs_the_missing_link) {
    box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    platform::GameObject& w = sphere("lonely wheel", Vec3(0, 0.7f, 0), 0.6f);
    auto& ws = w.add_component<wheel_script>();
    steps(2);
    EXPECT_TRUE(ws.touchGround);
    EXPECT_TRUE(world.log().contains("lonely wheel"));
}

}  // namespace
