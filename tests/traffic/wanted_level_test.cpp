// The wanted level: the offence step, the direct setters, the bar, the countdown and the scene-start
// reset, with the police routine counted as it is sent out. The manager here has no path nodes, so
// each routine it starts only waits and hands over; the police men it brings are population_test's.

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "support/test_world.h"
#include "traffic/ai_manager.h"
#include "traffic/wanted_level.h"

namespace {

using traffic::AI_Manager;
using traffic::five_star_police;

class WantedLevelTest : public ::testing::Test {
protected:
    WantedLevelTest() {
        world_.physics();
        manager_ = &world_.create("AI_Manager").add_component<AI_Manager>();
        // No police template, so no pool; the cap on live routines is this (room for every start here).
        manager_->Police_human = 20;
        bar_ = &world_.create("WantedBar").add_component<platform::Image>();
        bar_->set_fill_amount(0.7f);  // whatever the scene file held: start-up empties it
        manager_->police_star_img = bar_;
        world_.step();
    }
    static int level() { return static_cast<int>(AI_Manager::police_star); }
    static float countdown() { return AI_Manager::timer_decrement_police_stars; }
    float fill() const { return bar_->fill_amount; }
    int routines() const { return manager_->live_police_routines(); }

    test_support::TestWorld world_;
    AI_Manager* manager_ = nullptr;
    platform::Image* bar_ = nullptr;
};

TEST_F(WantedLevelTest, ARunOfOffencesRisesOnTheThirdFifthEighthTwelfthAndEighteenth) {
    struct After {
        int offence;
        int level, count;
        float countdown, fill;
        int routines;  // police routines sent out so far
    };
    // With no time passing, the countdown read is the one the last rise (or five-star offence) set.
    const After table[] = {
        {2, 0, 2, 0.0f, 0.0f, 0},    {3, 1, 2, 15.0f, 0.2f, 1},   {4, 1, 3, 15.0f, 0.2f, 1},
        {5, 2, 3, 30.0f, 0.4f, 2},   {7, 2, 5, 30.0f, 0.4f, 2},   {8, 3, 5, 40.0f, 0.6f, 3},
        {11, 3, 8, 40.0f, 0.6f, 3},  {12, 4, 8, 45.0f, 0.8f, 4},  {17, 4, 13, 45.0f, 0.8f, 4},
        {18, 5, 13, 50.0f, 1.0f, 5}, {19, 5, 13, 20.0f, 1.0f, 6}, {20, 5, 13, 20.0f, 1.0f, 7},
    };
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    int done = 0;
    for (const After& a : table) {
        while (done < a.offence) {
            manager_->police_five_stars();
            ++done;
        }
        EXPECT_EQ(level(), a.level) << "after offence " << a.offence;
        EXPECT_EQ(AI_Manager::counter_increment_star, a.count) << "after offence " << a.offence;
        EXPECT_FLOAT_EQ(countdown(), a.countdown) << "after offence " << a.offence;
        EXPECT_FLOAT_EQ(fill(), a.fill) << "after offence " << a.offence;
        EXPECT_EQ(routines(), a.routines) << "after offence " << a.offence;
    }
    EXPECT_EQ(AI_Manager::offences_reported, 20);
}

TEST_F(WantedLevelTest, AnOffenceThatOnlyCountsLeavesTheClockRunningDown) {
    for (int i = 0; i < 3; ++i)
        manager_->police_five_stars();
    ASSERT_EQ(level(), 1);
    world_.run_for(5.0f);
    manager_->police_five_stars();  // count 2 -> 3 at one star: not enough for a rise
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(AI_Manager::counter_increment_star, 3);
    EXPECT_NEAR(countdown(), 10.0f, 0.05f);
}

TEST_F(WantedLevelTest, AtFiveStarsEachOffenceSetsTwentySecondsEvenWhenMoreWasLeft) {
    manager_->star_change_fifth();
    world_.run_for(5.0f);
    ASSERT_NEAR(countdown(), 45.0f, 0.05f);
    manager_->police_five_stars();
    EXPECT_FLOAT_EQ(countdown(), 20.0f);
    EXPECT_EQ(level(), 5);
    world_.run_for(15.0f);
    manager_->police_five_stars();  // and less left is topped up to 20 again
    EXPECT_FLOAT_EQ(countdown(), 20.0f);
}

TEST_F(WantedLevelTest, TheCountdownDropsStraightToZeroEmptiesTheBarAndRestartsTheCount) {
    for (int i = 0; i < 12; ++i)
        manager_->police_five_stars();
    ASSERT_EQ(level(), 4);
    world_.run_for(44.9f);
    EXPECT_EQ(level(), 4);
    EXPECT_FLOAT_EQ(fill(), 0.8f);
    world_.run_for(0.2f);
    EXPECT_EQ(level(), 0) << "not star by star";
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    EXPECT_EQ(AI_Manager::counter_increment_star, 0);
    EXPECT_FLOAT_EQ(countdown(), 0.0f);
    // A rise needs the count at 2 again.
    manager_->police_five_stars();
    manager_->police_five_stars();
    EXPECT_EQ(level(), 0);
    manager_->police_five_stars();
    EXPECT_EQ(level(), 1);
    EXPECT_FLOAT_EQ(countdown(), 15.0f);
}

TEST_F(WantedLevelTest, TheCountdownCountsScaledTime) {
    manager_->star_change_first();
    platform::set_time_scale(0.1f);
    world_.run_for(10.0f);  // one second of game time
    EXPECT_NEAR(countdown(), 14.0f, 0.05f);
    platform::set_time_scale(0.0f);
    world_.run_for(30.0f);
    EXPECT_NEAR(countdown(), 14.0f, 0.05f) << "a frozen game holds the clock";
    EXPECT_EQ(level(), 1);
}

TEST_F(WantedLevelTest, TheDirectSettersSetLevelBarAndClockFromAnyLevelAndLeaveTheCount) {
    using Setter = void (*)(AI_Manager&);
    const Setter first = [](AI_Manager& m) { m.star_change_first(); };
    const Setter secnd = [](AI_Manager& m) { m.star_change_secnd(); };
    const Setter third = [](AI_Manager& m) { m.star_change_third(); };
    const Setter fourth = [](AI_Manager& m) { m.star_change_fourth(); };
    const Setter fifth = [](AI_Manager& m) { m.star_change_fifth(); };
    struct Case {
        Setter setter;
        int from;  // the level before: zero (count 1) or four stars (count 9)
        int level;
        float countdown;
    };
    const Case cases[] = {
        {secnd, 0, 2, 30.0f},  // the advert's two stars at zero
        {first, 0, 1, 15.0f}, {third, 0, 3, 40.0f}, {fourth, 0, 4, 45.0f},
        {fifth, 0, 5, 50.0f}, {secnd, 4, 2, 30.0f},  // lowers the level
        {fifth, 4, 5, 50.0f},
    };
    for (const Case& c : cases) {
        AI_Manager::police_star = five_star_police::zero_star;
        AI_Manager::counter_increment_star = 1;
        if (c.from == 4) {
            AI_Manager::police_star = five_star_police::fourth_star;
            AI_Manager::counter_increment_star = 9;
        }
        const int before = routines();
        c.setter(*manager_);
        EXPECT_EQ(level(), c.level) << c.from << " -> " << c.level;
        EXPECT_FLOAT_EQ(countdown(), c.countdown) << c.from << " -> " << c.level;
        EXPECT_FLOAT_EQ(fill(), c.level / 5.0f) << c.from << " -> " << c.level;
        EXPECT_EQ(AI_Manager::counter_increment_star, c.from == 4 ? 9 : 1) << "the count is not touched";
        EXPECT_EQ(routines(), before + 1) << "each setter sends one more police routine";
    }
    // After the advert's two stars from a clean start, the count still needs its full run.
    AI_Manager::police_star = five_star_police::zero_star;
    AI_Manager::counter_increment_star = 0;
    manager_->star_change_secnd();
    manager_->police_five_stars();
    EXPECT_EQ(level(), 2) << "count 0 -> 1 at two stars";
}

TEST_F(WantedLevelTest, NoRoutineIsLeftRunningOneWaitAfterTheLevelFalls) {
    for (int i = 0; i < 20; ++i)
        manager_->police_five_stars();
    EXPECT_EQ(routines(), 7);
    world_.run_for(19.9f);
    EXPECT_EQ(routines(), 7) << "each instance hands over to one successor while the level holds";
    world_.run_for(0.2f);
    ASSERT_EQ(level(), 0);
    bar_->set_fill_amount(0.4f);  // stands for anything that filled it since: the last waits empty it
    world_.run_for(4.1f);
    EXPECT_EQ(routines(), 0);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
}

TEST_F(WantedLevelTest, EveryManagerStartsTheLevelClean) {
    for (int i = 0; i < 8; ++i)
        manager_->police_five_stars();
    ASSERT_EQ(level(), 3);
    platform::destroy(manager_->game_object());
    world_.step();
    AI_Manager& next = world_.create("AI_Manager 2").add_component<AI_Manager>();
    platform::Image& next_bar = world_.create("WantedBar 2").add_component<platform::Image>();
    next.police_star_img = &next_bar;
    world_.step();
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(AI_Manager::counter_increment_star, 0);
    EXPECT_FLOAT_EQ(countdown(), 0.0f);
    EXPECT_FLOAT_EQ(next_bar.fill_amount, 0.0f);
    EXPECT_EQ(AI_Manager::offences_reported, 0);
}

TEST_F(WantedLevelTest, OffencesWithoutAManagerAreDropped) {
    platform::destroy(manager_->game_object());
    world_.step();
    traffic::report_wanted_offence();
    EXPECT_EQ(AI_Manager::offences_reported, 0);
}

}  // namespace
