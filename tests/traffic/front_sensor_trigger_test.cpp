/*
 * Checks how a trigger volume ahead of a car sets and clears the car's brake and knocks props
 * loose. The fixture hangs the volume on a car and steps one frame, after which the sensor is
 * expected to know its car. One test moves a body in and out and lets the physics frames deliver
 * the events; the others call the sensor's handlers directly, so they do not depend on overlaps
 * being reported.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "traffic/front_sensor_trigger.h"
#include "traffic/main_car_ai_script.h"

namespace {

using platform::Vec3;
using traffic::front_sensor_trigger;
using traffic::main_car_ai_script;

class FrontSensorTest : public physics_test::PhysicsTest {
protected:
    main_car_ai_script* car = nullptr;
    front_sensor_trigger* sensor = nullptr;

    void SetUp() override {
        platform::GameObject& root = object("traffic car", Vec3(0, 0, 0));
        root.set_tag("AI_Cars");
        car = &root.add_component<main_car_ai_script>();
        car->mission_car = true;  // stays switched on where it is placed
        // Centred 3 m ahead and 3 m deep, the volume reaches from z = 1.5 to 4.5; the tests use z
        // = 3 for inside and z = 20 for outside.
        platform::GameObject& volume = box("sensor", Vec3(0, 0, 3), Vec3(2, 2, 3), &root.transform());
        volume.get_component<platform::Collider>()->set_is_trigger(true);
        sensor = &volume.add_component<front_sensor_trigger>();
        steps(1);
    }

    // The body is kinematic, so it stays where a test puts it, and a prop that was knocked shows
    // up as a body that is no longer kinematic.
    platform::GameObject& mover(const std::string& name, const std::string& tag, Vec3 at) {
        platform::GameObject& o = sphere(name, at, 0.4f);
        o.set_tag(tag);
        body(o, 1.0f, false).set_is_kinematic(true);
        return o;
    }
};

TEST_F(FrontSensorTest, a_traffic_car_brakes_while_the_player_stands_ahead_and_moves_on_when_they_leave) {
    ASSERT_EQ(sensor->parent_script.get(), car);
    platform::GameObject& player = mover("player", "Player", Vec3(0, 0, 20));
    steps(2);
    EXPECT_FALSE(car->isbrake);
    player.transform().set_position(Vec3(0, 0, 3));
    steps(2);
    EXPECT_TRUE(car->isbrake);
    player.transform().set_position(Vec3(0, 0, 20));
    steps(2);
    EXPECT_FALSE(car->isbrake);
}

TEST_F(FrontSensorTest, who_enters_decides_between_braking_knocking_props_and_nothing) {
    struct Case {
        const char* name;
        const char* tag;
        bool player_drives;
        bool brakes;
        bool prop_knocked;
    };
    const Case cases[] = {
        {"another car ahead of a traffic car", "AI_Cars", false, true, false},
        {"the player ahead of a player-driven car", "Player", true, false, false},
        {"a prop ahead of a player-driven car", "props", true, false, true},
        {"a prop ahead of a traffic car", "props", false, false, false},
        {"an untagged object", "Untagged", false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, since an earlier row may have left the brake on.
        car->isbrake = false;
        car->check_player = c.player_drives;
        // Objects from earlier rows stay in the volume too, but no frame is stepped in this loop,
        // so the direct call below is the one event each row sees.
        platform::GameObject& other = mover("other" + std::to_string(n), c.tag, Vec3(0, 0, 3));
        auto* other_body = other.get_component<platform::RigidBody>();
        sensor->on_trigger_enter(*other.get_component<platform::Collider>());
        EXPECT_EQ(car->isbrake, c.brakes);
        EXPECT_EQ(!other_body->is_kinematic(), c.prop_knocked);
        ++n;
    }
}

TEST_F(FrontSensorTest, leaving_releases_the_brake_only_of_a_car_the_player_does_not_drive) {
    platform::GameObject& other = mover("other car", "AI_Cars", Vec3(0, 0, 30));
    auto& collider = *other.get_component<platform::Collider>();
    // The brake is set by hand and the collider was never inside the volume: the handler is judged
    // by check_player alone, first with the player driving, then without.
    car->isbrake = true;
    car->check_player = true;
    sensor->on_trigger_exit(collider);
    EXPECT_TRUE(car->isbrake);
    car->check_player = false;
    sensor->on_trigger_exit(collider);
    EXPECT_FALSE(car->isbrake);
}

}  // namespace
