/*
 * Checks that walking agents keep clear of one another and still reach their goals, in a head-on
 * meeting, past a standing agent and in a crowd crossing at one point. Each test places the agents
 * and sets their destinations first, then hands them to a helper that steps the world itself and
 * returns the smallest gap seen. The gap is measured between centres, so two agents of radius 0.4
 * touch at 0.8. Arrival is checked only afterwards, on the state the helper leaves behind.
 */
#include <cmath>
#include <vector>

#include "navigation_fixture.h"
#include "platform/math/vector.h"

namespace nav_test {
namespace {

// Height is left out, so small differences in how agents sit on the mesh do not count as
// clearance.
float flat_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The smallest distance between any two of `agents` over `seconds` of walking.
float closest_while_walking(test_support::TestWorld& world,
                            const std::vector<platform::NavMeshAgent*>& agents, float seconds) {
    // Larger than a real gap on this floor, and the value returned when there are fewer than two
    // agents.
    float closest = 1e9f;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        world.step();
        // Starting j at i + 1 visits each pair once, 28 pairs for eight agents, and skips
        // comparing an agent with itself.
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest, flat_distance(agents[i]->transform().position(),
                                                          agents[j]->transform().position()));
    }
    return closest;
}

TEST_F(NavigationTest, AgentsMeetingHeadOnStepRoundEachOtherAndStillArriveUnlessAvoidanceIsOff) {
    struct Case {
        const char* what;
        bool avoidance;
    };
    // Both runs share one world. The run without avoidance is the control: it shows that the paths
    // really do collide.
    for (const Case c : {Case{"avoiding", true}, Case{"not avoiding", false}}) {
        SCOPED_TRACE(c.what);
        build_floor(false);
        auto& a = agent(Vec3(-6, 0, 0), "a");
        auto& b = agent(Vec3(6, 0, 0), "b");
        for (platform::NavMeshAgent* x : {&a, &b}) {
            x->speed = 1.5f;
            x->radius = 0.4f;
            x->obstacle_avoidance = c.avoidance;
        }
        ASSERT_TRUE(a.set_destination(Vec3(6, 0, 0)));
        ASSERT_TRUE(b.set_destination(Vec3(-6, 0, 0)));
        // 12 m at 1.5 m/s take 8 s; the rest is time for giving way.
        const float closest = closest_while_walking(world, {&a, &b}, 14.0f);
        if (c.avoidance) {
            // Touching is 0.8, so up to 0.1 m of overlap is accepted.
            EXPECT_GT(closest, 0.7f) << "their 0.4 m radii should not overlap much";
        } else {
            // The two close in by 2 * 1.5 / 60 = 0.05 m a frame, so the sampled minimum on a
            // straight pass is at most about half that.
            EXPECT_LT(closest, 0.05f) << "straight through each other";
        }
        EXPECT_LT(flat_distance(a.transform().position(), Vec3(6, 0, 0)), 0.1f);
        EXPECT_LT(flat_distance(b.transform().position(), Vec3(-6, 0, 0)), 0.1f);
        EXPECT_NEAR(a.remaining_distance(), 0.0f, 0.1f);
        // Takes this pair out of the world, so that the next run's agents, starting at the same
        // places, do not have to avoid it.
        a.game_object().set_active(false);
        b.game_object().set_active(false);
    }
}

TEST_F(NavigationTest, AWalkerGoesRoundAStandingAgentWhichStaysPut) {
    build_floor(false);
    auto& stander = agent(Vec3(0, 0, 0), "stander");
    // Walking straight on, it would pass 0.1 m from the stander's centre, far inside the 0.7 m
    // demanded below.
    auto& walker = agent(Vec3(-6, 0, 0.1f), "walker");
    walker.speed = 1.5f;
    walker.radius = stander.radius = 0.4f;
    ASSERT_TRUE(walker.set_destination(Vec3(6, 0, 0.1f)));
    const Vec3 stood = stander.transform().position();
    const float closest = closest_while_walking(world, {&stander, &walker}, 12.0f);
    EXPECT_GT(closest, 0.7f);
    // Exact equality: the walker does all the avoiding and the stander is not nudged aside.
    EXPECT_EQ(stander.transform().position(), stood) << "no destination: it never moves";
    EXPECT_LT(flat_distance(walker.transform().position(), Vec3(6, 0, 0.1f)), 0.1f);
}

TEST_F(NavigationTest, ACircleOfAgentsSwappingSidesKeepsApartAndEachHaltsAtItsStoppingDistance) {
    build_floor(false);
    constexpr int k_count = 8;
    std::vector<platform::NavMeshAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < k_count; ++i) {
        // Eight agents at 45 degree steps on a circle of radius 5, which puts neighbours about 3.8
        // m apart at the start.
        const float angle = 6.2831853f * static_cast<float>(i) / k_count;
        const Vec3 at(5.0f * std::cos(angle), 0.0f, 5.0f * std::sin(angle));
        auto& x = agent(at, "walker" + std::to_string(i));
        x.speed = 1.2f;
        x.radius = 0.4f;
        x.stopping_distance = 0.5f;
        agents.push_back(&x);
        // The goal is the opposite point of the circle, so all straight paths cross at the centre,
        // the hardest place to keep apart.
        goals.push_back(-at);
    }
    // Destinations are set after all agents exist and with no step in between, so everyone sets
    // off in the same frame.
    for (int i = 0; i < k_count; ++i)
        ASSERT_TRUE(agents[static_cast<std::size_t>(i)]->set_destination(goals[static_cast<std::size_t>(i)]));
    // The 10 m crossing takes a little over 8 s at 1.2 m/s; the rest is for sorting out the crowd
    // in the middle.
    const float closest = closest_while_walking(world, agents, 25.0f);
    // Looser than the 0.7 m for two agents, because here eight meet at once.
    EXPECT_GT(closest, 0.6f);
    for (int i = 0; i < k_count; ++i) {
        const platform::NavMeshAgent& x = *agents[static_cast<std::size_t>(i)];
        SCOPED_TRACE(x.game_object().name());
        EXPECT_NEAR(x.remaining_distance(), 0.5f, 0.1f);
        EXPECT_LT(platform::length(x.desired_velocity()), 0.05f) << "braked to a stand";
    }
}

}  // namespace
}  // namespace nav_test
