#include <gtest/gtest.h>

#include "arcade_car/arcade_scene.h"
#include "arcade_car/car_controller.h"
#include "platform/core/camera.h"
#include "platform/math/scalar.h"
#include "platform/physics/physics_world.h"
#include "test_world.h"

namespace {

using platform::Vec3;

TEST(ArcadeScene, full_throttle_then_full_right_moves_the_car_forward_and_turns_it_right) {
    test_support::TestWorld world;
    platform::PhysicsWorld physics{world.engine()};
    arcade_car::register_arcade_scene(world.engine());
    ASSERT_TRUE(world.engine().load_scene_now("arcade"));
    platform::GameObject* car = world.scene().find("Car");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(platform::main_camera(), nullptr);
    const Vec3 start = car->transform().position();
    world.run_for(0.5f);  // settle on the floor
    EXPECT_TRUE(world.log().lines().empty()) << world.log().lines().front();

    platform::Input& input = world.engine().input();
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

}  // namespace
