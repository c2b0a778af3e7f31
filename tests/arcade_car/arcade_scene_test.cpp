#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "arcade_car/arcade_scene.h"
#include "arcade_car/car_controller.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "temp_dir.h"
#include "test_world.h"

namespace {

using platform::Vec3;

TEST(ArcadeScene, full_throttle_then_full_right_moves_the_car_forward_and_turns_it_right) {
    test_support::TestWorld world;
    platform::PhysicsWorld physics{world.engine()};
    world.engine().register_scene(arcade_car::k_arcade_scene_name, arcade_car::build_arcade_scene);
    ASSERT_TRUE(world.engine().load_scene_now("arcade"));
    platform::GameObject* car = world.scene().find("Car");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(platform::main_camera(), nullptr);
    const Vec3 start = car->transform().position();
    world.run_for(0.5f);  // settle on the floor
    EXPECT_TRUE(world.log().lines().empty()) << world.log().lines().front();

    platform::Input& input = world.input();
    input.set_axis("Vertical", 1.0f);
    world.run_for(3.0f);
    const Vec3 after_throttle = car->transform().position();
    EXPECT_GT(after_throttle.z - start.z, 20.0f);
    EXPECT_LT(std::abs(after_throttle.x - start.x), 1.0f);

    input.set_axis("Vertical", 0.0f);
    input.set_axis("Horizontal", 1.0f);
    world.run_for(2.0f);
    const Vec3 end = car->transform().position();
    const float heading = car->transform().euler_angles().y;
    EXPECT_GT(end.z, after_throttle.z) << "still moving forward";
    EXPECT_GT(end.x, after_throttle.x + 1.0f) << "curving right";
    EXPECT_GT(heading, 10.0f);
    EXPECT_LT(heading, 180.0f) << "turned right, not left";
    EXPECT_LT(std::abs(car->transform().position().y - start.y), 1.0f) << "still on the track";
}

// A finger on the on-screen stick, as the UI system delivers it, drives the car: pushed up it goes
// forward, pushed right it turns right. The stick sits bottom left like the city's move stick.
TEST(ArcadeScene, the_touch_stick_drives_the_car) {
    test_support::TestWorld world;
    platform::PhysicsWorld physics{world.engine()};
    platform::UiSystem ui{world.engine()};
    world.engine().register_scene(arcade_car::k_arcade_scene_name, arcade_car::build_arcade_scene);
    ASSERT_TRUE(world.engine().load_scene_now("arcade"));
    EXPECT_TRUE(world.log().lines().empty()) << world.log().lines().front();
    platform::GameObject* car = world.scene().find("Car");
    platform::Transform* stick_object =
        world.scene().find("TouchControls")->transform().find("Move/MoveStick");
    ASSERT_NE(stick_object, nullptr);
    auto* stick = stick_object->game_object().get_component<platform::TouchJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->horizontal_axis, "Horizontal");
    EXPECT_EQ(stick->vertical_axis, "Vertical");
    world.step();
    const platform::ScreenRect rect = platform::screen_rect_of(stick_object->game_object());
    const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
    EXPECT_LT(cx, 0.25f * static_cast<float>(platform::screen_width())) << "left";
    EXPECT_LT(cy, 0.4f * static_cast<float>(platform::screen_height())) << "bottom";

    world.run_for(0.5f);
    const Vec3 start = car->transform().position();
    ui.pointer_down(1, cx, cy);
    ui.pointer_move(1, cx, cy + stick->radius * 2.0f);  // past the rim: full deflection up
    world.run_for(2.0f);
    EXPECT_FLOAT_EQ(world.input().axis("Vertical"), 1.0f);
    EXPECT_GT(car->transform().position().z - start.z, 10.0f);
    ui.pointer_move(1, cx + stick->radius * 2.0f, cy);
    world.run_for(1.0f);
    EXPECT_FLOAT_EQ(world.input().axis("Horizontal"), 1.0f);
    const float heading = car->transform().euler_angles().y;
    EXPECT_GT(heading, 10.0f);
    EXPECT_LT(heading, 180.0f) << "turned right, not left";
    ui.pointer_up(1, cx + stick->radius * 2.0f, cy);
    world.step();
    EXPECT_FLOAT_EQ(world.input().axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(world.input().axis("Vertical"), 0.0f);
}

// The stick is a nicety on a desktop: without its prefab the track still loads and drives by the axes,
// and the log names what is missing.
TEST(ArcadeScene, a_missing_stick_prefab_is_logged_and_the_track_still_drives) {
    test_support::TempDir empty_assets;
    const char* before = std::getenv("BOROUGH_ASSET_DIR");
    const std::string kept = before ? before : "";
    setenv("BOROUGH_ASSET_DIR", empty_assets.path().c_str(), 1);
    test_support::TestWorld world;
    platform::PhysicsWorld physics{world.engine()};
    world.engine().register_scene(arcade_car::k_arcade_scene_name, arcade_car::build_arcade_scene);
    const bool loaded = world.engine().load_scene_now("arcade");
    if (before) {
        setenv("BOROUGH_ASSET_DIR", kept.c_str(), 1);
    } else {
        unsetenv("BOROUGH_ASSET_DIR");
    }
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(world.log().lines().empty());
    EXPECT_NE(world.log().lines().front().find("move_stick"), std::string::npos)
        << world.log().lines().front();
    platform::GameObject* car = world.scene().find("Car");
    ASSERT_NE(car, nullptr);
    world.run_for(0.5f);
    const float start = car->transform().position().z;
    world.input().set_axis("Vertical", 1.0f);
    world.run_for(1.0f);
    EXPECT_GT(car->transform().position().z - start, 5.0f);
}

// Five minutes with the throttle always full, forward or back, steering in a pattern that runs into
// the barrier at many angles (straight runs, turns both ways, long curves) and backs away from it, as a
// player learning the car would: pressed flat against a wall the car is too slow to steer, so only
// reversing frees it. The car must stay on the floor and inside the barrier all the time, and keep
// moving.
TEST(ArcadeScene, five_minutes_at_full_throttle_keep_the_car_on_the_floor_inside_the_barrier) {
    test_support::TestWorld world;
    platform::PhysicsWorld physics{world.engine()};
    world.engine().register_scene(arcade_car::k_arcade_scene_name, arcade_car::build_arcade_scene);
    ASSERT_TRUE(world.engine().load_scene_now("arcade"));
    platform::GameObject* car = world.scene().find("Car");
    world.run_for(0.5f);
    const float rest_height = car->transform().position().y;

    struct Leg {
        float seconds, throttle, steering;
    };
    const Leg pattern[] = {{9.0f, 1.0f, 0.0f},  {2.0f, -1.0f, 1.0f},  {1.2f, 1.0f, 1.0f}, {7.0f, 1.0f, 0.0f},
                           {1.5f, -1.0f, 0.0f}, {0.7f, 1.0f, -1.0f},  {4.0f, 1.0f, 0.3f}, {2.5f, 1.0f, -1.0f},
                           {8.0f, 1.0f, 0.0f},  {2.0f, -1.0f, -1.0f}, {3.0f, 1.0f, 0.6f}};
    platform::Input& input = world.input();
    float driven = 0.0f, lowest = rest_height, highest = rest_height, farthest = 0.0f;
    Vec3 last = car->transform().position();
    for (std::size_t leg_index = 0, frames = 0; frames < 5 * 60 * 60; ++leg_index) {
        const Leg& leg = pattern[leg_index % std::size(pattern)];
        input.set_axis("Vertical", leg.throttle);
        input.set_axis("Horizontal", leg.steering);
        const int leg_frames = static_cast<int>(leg.seconds * 60.0f);
        for (int i = 0; i < leg_frames; ++i, ++frames) {
            world.step();
            const Vec3 at = car->transform().position();
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
            farthest = std::max({farthest, std::abs(at.x), std::abs(at.z)});
            driven += platform::distance(Vec3(at.x, 0.0f, at.z), Vec3(last.x, 0.0f, last.z));
            last = at;
        }
    }
    EXPECT_GT(lowest, rest_height - 1.0f);
    EXPECT_LT(highest, rest_height + 1.0f);
    EXPECT_LT(farthest, arcade_car::k_arena_half_size);
    // Flat out the car covers 50 m a second; one stuck against the barrier for most of the run would
    // not cover a tenth of the distance.
    EXPECT_GT(driven, 5.0f * 60.0f * 10.0f);
    RecordProperty("metres_driven", static_cast<int>(driven));
    RecordProperty("lowest_cm", static_cast<int>((lowest - rest_height) * 100.0f));
    RecordProperty("highest_cm", static_cast<int>((highest - rest_height) * 100.0f));
}

}  // namespace
