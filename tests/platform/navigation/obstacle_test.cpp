/*
 * Sets obstacles on a floor and checks when they cut the walkable mesh and how plans bend round
 * the cut. Plans are judged by remaining_distance: the straight routes measure 12 units, so
 * anything clearly longer is a detour. An obstacle cuts as soon as it is created or enabled, while
 * one that has moved must first stand still again.
 */
#include "navigation_fixture.h"
#include "platform/math/vector.h"

namespace nav_test {
namespace {

TEST_F(NavigationTest, EnabledObstacleMakesNewPathsGoRoundAndDisablingStraightensThem) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    EXPECT_NEAR(a.remaining_distance(), 12.0f, 0.1f);

    auto& car = obstacle(Vec3(0, 0.75f, 0), Vec3(2, 1.5f, 4));  // a parked car across the way
    EXPECT_TRUE(car.is_carving());
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    // Even hugging the box's bare corners at z = 2 takes 2 * sqrt(25 + 4) + 2, about 12.8.
    EXPECT_GT(a.remaining_distance(), 12.5f);
    // The last corner is the destination itself, so only the turns before it are measured.
    for (int i = 0; i < a.corner_count() - 1; ++i) {
        EXPECT_GT(distance_to_footprint(a.corner(i), Vec3(0), Vec3(1, 0, 2)), k_radius - 0.15f) << i;
    }

    car.set_enabled(false);
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    EXPECT_NEAR(a.remaining_distance(), 12.0f, 0.1f);
    EXPECT_EQ(a.corner_count(), 1);
}

TEST_F(NavigationTest, WalkingAgentReplansWhenAnObstacleAppearsAhead) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    a.speed = 2.0f;
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    world.step(30);
    auto& ob = obstacle(Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    ob.shape = platform::NavMeshObstacle::cylinder;
    ob.radius = 1.0f;
    // Shape and radius were changed after creation; enabling again makes the cut anew from them.
    ob.set_enabled(false);
    ob.set_enabled(true);
    float closest = 100.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        // The destination is not set again, so the agent has to replan by itself.
        world.step();
        const Vec3 p = a.transform().position();
        closest = std::min(closest, std::sqrt(p.x * p.x + p.z * p.z));
    }
    EXPECT_GT(closest, 1.0f + k_radius - 0.2f) << "walked through the obstacle";
    EXPECT_NEAR(a.transform().position().x, 6.0f, 0.05f);
}

TEST_F(NavigationTest, MovingObstacleCutsOnlyOnceItStandsStill) {
    build_floor(false);
    auto& ob = obstacle(Vec3(0, 0.75f, 0), Vec3(2, 1.5f, 2));
    EXPECT_TRUE(ob.is_carving());
    auto& a = agent(Vec3(-6, 0, 5));
    a.speed = 0.0f;  // stays put: only the plan is looked at
    ob.transform().set_position(Vec3(0, 0.75f, 5));
    world.step();
    EXPECT_FALSE(ob.is_carving()) << "a moving obstacle leaves the mesh whole";
    // The box now stands across the straight line, yet the plan still runs through it.
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 5)));
    EXPECT_NEAR(a.remaining_distance(), 12.0f, 0.1f);
    world.run_for(0.6f);
    EXPECT_TRUE(ob.is_carving());
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 5)));
    EXPECT_GT(a.remaining_distance(), 12.0f + 0.5f) << "goes round it where it stopped";
}

}  // namespace
}  // namespace nav_test

namespace nav_test {
namespace {

TEST_F(NavigationTest, BoxObstacleCutsAlongItsTurnedFootprint) {
    build_floor(false);
    auto& ob = obstacle(Vec3(0, 0.5f, 0), Vec3(10, 1, 0.5f));
    ob.transform().set_euler_angles(Vec3(0, 45, 0));  // local +X now points to +x, -z
    ob.set_enabled(false);
    ob.set_enabled(true);
    platform::NavMeshHit hit;
    // This point lies 2.8 along the turned box's axis, within its half-length of 5; the next one
    // lies 2.8 to its side. A cut by the box's world bounds, about 3.7 each way, would take both.
    EXPECT_FALSE(nav.sample_position(Vec3(2, 0, -2), 0.3f, platform::k_all_nav_areas, hit))
        << "under the box";
    EXPECT_TRUE(nav.sample_position(Vec3(2, 0, 2), 0.3f, platform::k_all_nav_areas, hit)) << "beside it";
}

}  // namespace
}  // namespace nav_test
