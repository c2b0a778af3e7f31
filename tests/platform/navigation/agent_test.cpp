/*
 * Exercises one navigation agent at a time, from planning a path through walking it to halting,
 * and through the switches that interrupt it: disabling, teleporting, warping, a frozen clock and
 * a changing mesh. Each test builds the floor, creates an agent, sets a destination and then steps
 * the world by hand, so the numbers follow from speed times frames at 60 frames per second.
 * Planning answers at once, inside set_destination, while movement and reactions to an outside
 * change need a step. The remaining distance tells the states apart: 0 with no destination,
 * infinity when planning failed, otherwise the length left on the path.
 */
#include <cmath>

#include "navigation_fixture.h"
#include "platform/math/vector.h"

namespace nav_test {
namespace {

TEST_F(NavigationTest, PathGoesRoundABoxAtTheAgentRadiusAndTheAgentWalksIt) {
    build_floor(true);
    // The straight line at z = 0.2 runs through the box, which reaches from -1 to 1, and the small
    // offset makes one way round shorter than the other.
    auto& a = agent(Vec3(-5, 0, 0.2f));
    a.speed = 2.0f;
    ASSERT_TRUE(a.set_destination(Vec3(5, 0, 0.2f)));
    ASSERT_TRUE(a.has_path());
    // Round the box: longer than the straight 10 m, with a corner beside it.
    EXPECT_GT(a.remaining_distance(), 10.2f);
    // With corners about 0.4 m out from the box on both axes the path is roughly 3.8 + 2.8 + 3.8 =
    // 10.4 m. The upper bound rules out a needless detour.
    EXPECT_LT(a.remaining_distance(), 12.0f);
    ASSERT_GE(a.corner_count(), 2);
    const Vec3 half(1, 1, 1);
    const float first_corner_gap = distance_to_footprint(a.corner(0), Vec3(0), half);
    EXPECT_GT(first_corner_gap, k_radius - 0.15f);
    EXPECT_LT(first_corner_gap, k_radius + 0.35f);

    float closest = 100.0f;
    // Ten seconds at 2 m/s allow 20 m, about twice the path. The gap is measured after each frame,
    // since a look at the end alone would miss a cut through the box.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        world.step();
        closest = std::min(closest, distance_to_footprint(a.transform().position(), Vec3(0), half));
    }
    EXPECT_GT(closest, k_radius - 0.15f) << "walked into the box";
    // Uses the agent's own height for the goal, so this checks only the horizontal error; the
    // height has its own, wider tolerance below.
    EXPECT_LT(platform::distance(a.transform().position(), Vec3(5, a.transform().position().y, 0.2f)), 0.05f);
    EXPECT_NEAR(a.remaining_distance(), 0.0f, 0.05f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.3f);
}

TEST_F(NavigationTest, RemainingDistanceAndDesiredVelocityAreValidRightAfterSetDestination) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 3));
    a.speed = 1.5f;
    EXPECT_EQ(a.remaining_distance(), 0.0f) << "no destination yet";
    EXPECT_FALSE(a.has_path());

    ASSERT_TRUE(a.set_destination(Vec3(4, 0, 3)));
    // No step has run since set_destination, so a caller can compare the distance with its
    // stopping distance in the same frame.
    EXPECT_NEAR(a.remaining_distance(), 10.0f, 0.1f);
    const Vec3 v = a.desired_velocity();
    EXPECT_NEAR(platform::length(v), 1.5f, 1e-3f);
    EXPECT_GT(v.x, 1.49f);

    // Nowhere near the mesh: no path, and the brain's "remaining > stopping" keeps it wanting to walk.
    EXPECT_FALSE(a.set_destination(Vec3(100, 0, 100)));
    // Infinity and not 0: a failed plan must not look like an arrival.
    EXPECT_EQ(a.remaining_distance(), platform::k_infinity);
    EXPECT_EQ(a.desired_velocity(), Vec3(0.0f));

    a.reset_path();
    EXPECT_EQ(a.remaining_distance(), 0.0f);
}

TEST_F(NavigationTest, AgentHaltsAtItsStoppingDistance) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    a.speed = 3.5f;
    a.stopping_distance = 2.0f;
    ASSERT_TRUE(a.set_destination(Vec3(4, 0, 0)));
    // Time for 21 m at full speed, while the halt is due after 8 m, so the agent has long been at
    // rest when it is checked.
    world.run_for(6.0f);
    // The distance is still counted to the destination itself, not to the halting point, so it
    // rests at 2 m with the agent at x = 2.
    EXPECT_NEAR(a.remaining_distance(), 2.0f, 0.05f);
    EXPECT_NEAR(a.transform().position().x, 2.0f, 0.05f);
    EXPECT_EQ(a.desired_velocity(), Vec3(0.0f));
    EXPECT_LT(platform::length(a.velocity()), 1e-3f);

    // Setting the destination again within the stopping distance wants nothing either.
    ASSERT_TRUE(a.set_destination(Vec3(3.5f, 0, 0)));
    // The new goal is 1.5 m away, inside the 2 m stopping distance: the call succeeds, yet no
    // movement is asked for.
    EXPECT_EQ(a.desired_velocity(), Vec3(0.0f));
}

TEST_F(NavigationTest, SpeedZeroHaltsAtOnceAndTurningFollowsTheWalk) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    ASSERT_TRUE(a.set_destination(Vec3(-6, 0, 8)));
    world.run_for(1.0f);
    const Vec3 walked = a.transform().position();
    EXPECT_GT(walked.z, 0.5f);
    EXPECT_GT(platform::dot(a.transform().forward(), Vec3(0, 0, 1)), 0.99f);

    a.speed = 0.0f;
    world.step();
    // Taken after one step at speed 0, so the 30 steps that follow have to leave the position
    // exactly the same.
    const Vec3 halted = a.transform().position();
    world.step(30);
    EXPECT_EQ(a.transform().position(), halted);
    // Allows about one frame of walking, but no coasting to a stop.
    EXPECT_LT(platform::distance(halted, walked), 0.1f);
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    EXPECT_EQ(a.desired_velocity(), Vec3(0.0f));
    EXPECT_GT(a.remaining_distance(), 0.5f) << "the path is kept";
}

TEST_F(NavigationTest, AgentMovedWhileDisabledAttachesAtTheNewPlaceWhenEnabled) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, -6));
    ASSERT_TRUE(a.is_on_nav_mesh());
    a.set_enabled(false);
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_FALSE(a.set_destination(Vec3(0, 0, 0))) << "a disabled agent plans nothing";

    a.transform().set_position(Vec3(5, 0.5f, 5));  // pooled: put at a spawn point, a little above
    // Enabling attaches the agent at the transform's present place, not where it was when it was
    // disabled.
    a.set_enabled(true);
    ASSERT_TRUE(a.is_on_nav_mesh());
    EXPECT_NEAR(a.next_position().x, 5.0f, 0.05f);
    EXPECT_NEAR(a.next_position().z, 5.0f, 0.05f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.3f) << "snapped down onto the mesh";
    ASSERT_TRUE(a.set_destination(Vec3(5, 0, -5)));
    // From z = 5 to z = -5 is 10 m. Planned from the old place at (-6, -6) it would be about 11 m
    // and fail.
    EXPECT_NEAR(a.remaining_distance(), 10.0f, 0.2f);
}

TEST_F(NavigationTest, DisabledAgentStandsStillAndTimeScaleZeroFreezesWalking) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    world.step(10);
    // Frames still run at time scale 0, but no time passes in them, so the position must stay
    // exactly equal.
    world.engine().set_time_scale(0.0f);
    const Vec3 frozen = a.transform().position();
    world.step(10);
    EXPECT_EQ(a.transform().position(), frozen);
    // Time has to run again before the agent is disabled, or the standstill checked below would
    // prove nothing.
    world.engine().set_time_scale(1.0f);

    a.set_enabled(false);
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    EXPECT_EQ(a.desired_velocity(), Vec3(0.0f));
    const Vec3 parked = a.transform().position();
    world.step(30);
    EXPECT_EQ(a.transform().position(), parked);
}

TEST_F(NavigationTest, AgentEnabledBeforeTheMeshExistsAttachesOnceItIsBuilt) {
    auto& a = agent(Vec3(2, 0, 2));
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_FALSE(a.set_destination(Vec3(-2, 0, 2)));
    // The call failed, but the destination is remembered as unreached; the agent takes it up again
    // once there is a mesh.
    EXPECT_EQ(a.remaining_distance(), platform::k_infinity);
    build_floor(false);
    // Attaching and planning happen in the agent's own frame, so the build alone is not enough.
    world.step();
    EXPECT_TRUE(a.is_on_nav_mesh());
    EXPECT_TRUE(a.has_path()) << "the destination set earlier is planned";
    // That same frame already walks 3.5 / 60 = 0.06 m of the 4 m.
    EXPECT_NEAR(a.remaining_distance(), 4.0f - 3.5f / 60.0f, 0.2f);
}

TEST_F(NavigationTest, TeleportedEnabledAgentFollowsItsTransform) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    world.step();
    a.transform().set_position(Vec3(0, 0, 6));
    // The agent has to notice that its transform was moved from outside and go on from there, not
    // write its old position back.
    world.step();
    EXPECT_NEAR(a.transform().position().z, 6.0f, 0.1f);
    // The destination survives the move: from (0, 6) to (6, 0) is about 8.5 m.
    EXPECT_NEAR(a.remaining_distance(), std::sqrt(36.0f + 36.0f), 0.3f);
}

TEST_F(NavigationTest, AnUnchangedDestinationAndAFarObstacleKeepThePathAndACutAcrossItReplans) {
    build_floor(false);
    auto& a = agent(Vec3(-8, 0, -8));
    a.speed = 1.5f;
    ASSERT_TRUE(a.set_destination(Vec3(8, 0, -8)));
    // A running count of plans; the test compares it before and after to see whether a new one was
    // made.
    const long long planned = nav.path_plans();
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(a.set_destination(Vec3(8, 0, -8)));  // a brain sets it every tick
        world.step();
    }
    EXPECT_EQ(nav.path_plans(), planned) << "same destination: the path is kept";
    // One second at 1.5 m/s takes 1.5 m off the 16 m; with the last term of about 0.14 the
    // expected value is 14.64 m.
    EXPECT_NEAR(a.remaining_distance(), 16.0f - 1.5f + 1.5f * 1.5f / 16.0f, 0.2f);

    // A car obstacle driving about on the far side of the city touches no tile of the path.
    auto& car = obstacle(Vec3(-6, 0, 8), Vec3(2, 2, 4), false);
    // Lets the car's first cut take effect before the counters are read, so that it is not taken
    // for a result of the driving.
    world.step();
    const long long before_driving = nav.path_plans();
    const std::uint64_t version = nav.version();
    for (int frame = 0; frame < 60; ++frame) {
        car.transform().set_position(Vec3(-6.0f + 0.05f * static_cast<float>(frame), 0, 8));
        world.step();
    }
    // Guards the next check: with an unchanged mesh, an unchanged plan count would mean nothing.
    EXPECT_GT(nav.version(), version) << "the mesh did change under the car";
    EXPECT_EQ(nav.path_plans(), before_driving);

    // Parked across the path, it makes the agent plan round it.
    car.transform().set_position(Vec3(0, 0, -8));
    world.step(2);
    EXPECT_GT(nav.path_plans(), before_driving);
    // The agent is near x = -5 by now, so a path that ended at the car would be about 5 m long at
    // most; over 8 m means it still leads to the goal.
    EXPECT_GT(a.remaining_distance(), 8.0f);
    world.run_for(12.0f);
    EXPECT_LT(platform::distance(a.transform().position(), Vec3(8, 0, -8)), 0.3f);
}

TEST_F(NavigationTest, WarpPutsTheAgentOnTheMeshWithNoPathAndItStaysThere) {
    build_floor(true);
    auto& a = agent(Vec3(-6, 0, -6));
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 6)));
    world.step(10);
    // Beside a car-sized obstacle: the door is inside the cut, so a walk could never get there.
    obstacle(Vec3(5, 0, -5), Vec3(2, 2, 4));
    // The obstacle's cut must be in the mesh before the warp looks for a place on it.
    world.step();
    ASSERT_TRUE(a.warp(Vec3(3.5f, 0, -5)));
    EXPECT_FALSE(a.has_destination());
    EXPECT_EQ(a.remaining_distance(), 0.0f);
    EXPECT_EQ(a.desired_velocity(), Vec3(0.0f));
    // If the warp moved only the transform and not the agent's own position, these steps would
    // drag it back.
    world.step(30);
    EXPECT_LT(platform::distance(a.transform().position(), Vec3(3.5f, 0, -5)), 0.7f) << "no slide back";
    const Vec3 placed = a.transform().position();
    EXPECT_FALSE(a.warp(Vec3(50, 0, 50))) << "nowhere near the mesh";
    // A refused warp changes nothing, not even by rounding.
    EXPECT_EQ(a.transform().position(), placed);
}

TEST_F(NavigationTest, SwitchingAnAgentOffAndOnKeepsItsSettingsAndDestination) {
    build_floor(false);
    auto& a = agent(Vec3(-6, 0, 0));
    a.speed = 2.5f;
    a.stopping_distance = 1.5f;
    // Bit 0 stands for area 0, the area of this floor, so the agent can still walk all of it.
    a.area_mask = 1;
    ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
    world.step(10);
    // The order a pooled character goes through: off, moved, on. The plan is made again on
    // enabling, from the new place.
    a.set_enabled(false);
    a.transform().set_position(Vec3(0, 0, 6));
    a.set_enabled(true);
    EXPECT_EQ(a.speed, 2.5f);
    EXPECT_EQ(a.stopping_distance, 1.5f);
    EXPECT_EQ(a.area_mask, 1u);
    ASSERT_TRUE(a.has_path());
    EXPECT_NEAR(a.remaining_distance(), std::sqrt(72.0f), 0.3f) << "planned again from where it was put";
    // Enough for 15 m at 2.5 m/s, where about 7 m bring the agent to its stopping distance.
    world.run_for(6.0f);
    EXPECT_NEAR(a.remaining_distance(), 1.5f, 0.1f);
}

}  // namespace
}  // namespace nav_test
