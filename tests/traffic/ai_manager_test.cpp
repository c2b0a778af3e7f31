// The wanted level's offence step and countdown.

#include <gtest/gtest.h>

#include "support/test_world.h"
#include "traffic/ai_manager.h"

namespace {

using traffic::AI_Manager;
using traffic::five_star_police;

// The level, the count and the timer are read through the class, not the object, so they are
// shared state. Each test gets a new world and manager and one frame of start-up before its first
// offence, and the expected values count from zero.
class WantedLevelTest : public ::testing::Test {
protected:
    WantedLevelTest() {
        manager_ = &world_.create("AI_Manager").add_component<AI_Manager>();
        world_.step();
    }
    test_support::TestWorld world_;
    AI_Manager* manager_ = nullptr;
};

TEST_F(WantedLevelTest, OffencesRaiseTheLevelOnTheThirdFifthEighthTwelfthAndEighteenthCall) {
    const int rises_at[] = {3, 5, 8, 12, 18};
    int level = 0;
    for (int offence = 1; offence <= 20; ++offence) {
        manager_->police_five_stars();
        // The current level indexes the offence that brings the next star: at level 2 that is
        // rises_at[2], the 8th call. The level test comes first so that the index stays inside the
        // array once five stars are reached.
        if (level < 5 && offence == rises_at[level]) ++level;
        EXPECT_EQ(static_cast<int>(AI_Manager::police_star), level) << "offence " << offence;
    }
    EXPECT_EQ(AI_Manager::offences_reported, 20);
    EXPECT_FLOAT_EQ(AI_Manager::timer_decrement_police_stars, 20.0f)
        << "every offence at five stars sets 20 s";
}

TEST_F(WantedLevelTest, TheCountdownDropsTheLevelToZeroAndClearsTheCount) {
    for (int offence = 0; offence < 3; ++offence)
        manager_->police_five_stars();
    EXPECT_EQ(AI_Manager::police_star, five_star_police::first_star);
    EXPECT_FLOAT_EQ(AI_Manager::timer_decrement_police_stars, 15.0f);
    manager_->police_five_stars();  // only counts: the clock keeps running down
    // 14.9 s is 894 frames and the 0.2 s below adds 12, so the two checks lie on either side of
    // the 15 s countdown.
    world_.run_for(14.9f);
    EXPECT_EQ(AI_Manager::police_star, five_star_police::first_star);
    world_.run_for(0.2f);
    EXPECT_EQ(AI_Manager::police_star, five_star_police::zero_star);
    EXPECT_EQ(AI_Manager::counter_increment_star, 0);
}

}  // namespace
