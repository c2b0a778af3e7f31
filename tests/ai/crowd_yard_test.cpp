// The crowd yard: characters of every kind placed on the sidewalk ring walk it, and a blow at one of
// them sends its runners off and its fighters at the player.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ai/ai_fixture.h"
#include "ai/crowd_yard/crowd_yard_scene.h"
#include "platform/core/world.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

using ai::AI_Behaviour_Actions;
using platform::Vec3;

// Horizontal distance from `p` to the square ring of half size `r` round the origin.
float ring_distance(Vec3 p, float r) {
    const float ax = std::abs(p.x), az = std::abs(p.z);
    const float to_x_side = az <= r ? std::abs(ax - r) : std::hypot(ax - r, az - r);
    const float to_z_side = ax <= r ? std::abs(az - r) : std::hypot(ax - r, az - r);
    return std::min(to_x_side, to_z_side);
}

class CrowdYardTest : public ::testing::Test {
protected:
    CrowdYardTest() {
        platform::set_data_folder(folder_.path());
        ai_test::reset_class_wide_state();
        world_.physics();
        world_.animation();
        ai::EnemySubscribe::radius_to_destroy_human = 80;
        ai::build_crowd_yard(world_.scene(), options_);
        world_.step(2);  // start-up into the pool, then placed on the ring
        for (const auto& object : world_.scene().objects()) {
            if (auto* brain = object->get_component<ai::EnemySubscribe>()) people_.push_back(brain);
        }
        player_ = platform::find_with_tag("Player");
    }
    ~CrowdYardTest() override {
        ai_test::reset_class_wide_state();
        platform::close_preferences();
    }

    test_support::TempDir folder_;
    test_support::TestWorld world_;
    platform::NavigationWorld nav_{world_.engine()};
    platform::HumanoidPoseSystem poses_{world_.engine()};
    platform::UiSystem ui_{world_.engine()};
    ai::CrowdYardOptions options_;
    std::vector<ai::EnemySubscribe*> people_;
    platform::GameObject* player_ = nullptr;
};

TEST_F(CrowdYardTest, EveryKindIsPlacedOnTheRingAndWalksItOnTheSidewalk) {
    ASSERT_EQ(people_.size(), 10u);
    ASSERT_NE(player_, nullptr);
    std::vector<Vec3> start;
    for (ai::EnemySubscribe* b : people_) {
        EXPECT_TRUE(b->game_object().active_self()) << b->game_object().name();
        EXPECT_EQ(b->ai_behaviour_action, AI_Behaviour_Actions::Wander);
        start.push_back(b->transform().position());
    }
    world_.run_for(3.0f);
    for (std::size_t i = 0; i < people_.size(); ++i) {
        const ai::EnemySubscribe& b = *people_[i];
        SCOPED_TRACE(b.game_object().name());
        const Vec3 p = b.transform().position();
        EXPECT_TRUE(b.game_object().active_self());
        EXPECT_LT(ring_distance(p, options_.ring_half_size), 2.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_GT(platform::distance(p, start[i]), 1.0f);
    }
}

TEST_F(CrowdYardTest, ABlowAtOneSendsItsRunnersOffAndItsFightersAtThePlayer) {
    // The character nearest the player takes the blow; everyone within 30 m hears it.
    ai::EnemySubscribe* struck = nullptr;
    float best = 1e9f;
    for (ai::EnemySubscribe* b : people_) {
        const float d = platform::distance(b->transform().position(), player_->transform().position());
        if (d < best) best = d, struck = b;
    }
    ASSERT_NE(struck, nullptr);
    struck->which_action_behaviour_should_perform_next(player_, 30);
    // One tick names the new goals, so the fighters' paths lead to the player from here on.
    world_.step();
    std::vector<float> path_left;
    std::vector<Vec3> at;
    for (ai::EnemySubscribe* b : people_) {
        path_left.push_back(b->agent->remaining_distance());
        at.push_back(b->transform().position());
    }
    // The ground covered, step by step: a runner may reach a near flee point and turn back.
    std::vector<float> walked(people_.size(), 0.0f);
    for (int frame = 0; frame < 180; ++frame) {
        world_.step();
        for (std::size_t i = 0; i < people_.size(); ++i) {
            const Vec3 p = people_[i]->transform().position();
            walked[i] += platform::distance(Vec3(p.x, 0.0f, p.z), Vec3(at[i].x, 0.0f, at[i].z));
            at[i] = p;
        }
    }
    int runners = 0, fighters = 0;
    for (std::size_t i = 0; i < people_.size(); ++i) {
        const ai::EnemySubscribe& b = *people_[i];
        SCOPED_TRACE(b.game_object().name());
        const Vec3 p = b.transform().position();
        if (b.run_away) {
            ++runners;
            EXPECT_EQ(b.ai_behaviour_action, AI_Behaviour_Actions::Fear_and_run);
            // Running at 1.5 m/s, not standing. Not 4.5 m: flee points are drawn at random round
            // the runner, and an unlucky run of near ones makes short hops, each braking and starting again.
            EXPECT_GT(walked[i], 1.0f);
        } else {
            ++fighters;
            EXPECT_EQ(b.ai_behaviour_action, AI_Behaviour_Actions::Melee_Fight_and_shooting);
            EXPECT_EQ(b.target.get(), &player_->transform());
            // Those across the block go round it: progress is measured along the path, at the chase
            // speed of 0.9 m/s, not doubled.
            const float now = b.agent->remaining_distance();
            // A shooter with a line of fire stops at its stand-off and fires from there.
            const bool standing_off = b.agent->stopping_distance == b.default_stoppingdistance &&
                                      now <= b.default_stoppingdistance + 0.5f;
            EXPECT_TRUE((now < path_left[i] - 2.0f && now > path_left[i] - 3.0f) ||
                        platform::distance(p, player_->transform().position()) < 2.5f || standing_off)
                << path_left[i] << " -> " << now;
        }
    }
    EXPECT_EQ(runners + fighters, 10);
}

}  // namespace
