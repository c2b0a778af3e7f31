/*
 * Plays the in-game tutorial in a simulated world, with its progress kept as saved strings in a
 * temporary data folder. Tests write the saved strings first, then build the tutorial and advance
 * the world, so that start-up meets the stored progress. What follows is read from the panels'
 * active flags, the global time scale and the static running flag.
 */
#include <gtest/gtest.h>

#include "missions/next_tutorial_guide_continue_btn.h"
#include "missions/tutorial_ingame.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "save/preference_keys.h"
#include "save/save_playerpref.h"
#include "temp_dir.h"
#include "test_world.h"

namespace {

class TutorialTest : public ::testing::Test {
protected:
    // The store is pointed at the temporary folder before a test saves anything. The running flag
    // is static, so it is cleared here and again in the destructor to keep tests independent.
    TutorialTest() {
        platform::set_data_folder(folder_.path());
        Tutorial_ingame::tutorial_mode = false;
    }
    // A destructor body runs before the members go, so the preferences are closed while folder_
    // still exists.
    ~TutorialTest() override {
        Tutorial_ingame::tutorial_mode = false;
        platform::close_preferences();
    }
    // A tutorial with steps keyed "step1".."stepN", every panel hidden.
    Tutorial_ingame& make_tutorial(int steps) {
        platform::GameObject& root = world_.create("Tutorial");
        auto& tutorial = root.add_component<Tutorial_ingame>();
        platform::GameObject& frame = world_.create("Frame");
        // Hidden at first, so a later active frame proves that the tutorial itself showed it.
        frame.set_active(false);
        tutorial.main_tutorial_panel = &frame;
        for (int i = 1; i <= steps; ++i) {
            platform::GameObject& panel = world_.create("Step", &frame.transform());
            platform::GameObject& first = world_.create("Continue", &panel.transform());
            // The step's key sits on the button inside the panel, not on the panel. With two steps
            // the keys are step1 and step2, and saving a string under one of them marks that step
            // as seen.
            first.add_component<next_tutorial_guide_continue_btn>().save_key = "step" + std::to_string(i);
            panel.set_active(false);
            tutorial.tuts.push_back(&panel);
        }
        return tutorial;
    }
    // Members are destroyed in reverse order, so the world goes before the folder.
    test_support::TempDir folder_;
    test_support::TestWorld world_;
};

TEST_F(TutorialTest, RunsOnlyUntilFinishedAndSchedulesItsFirstPanel) {
    struct Case {
        const char* name;
        const char* stored;
        bool running;
    };
    for (const Case& c : {Case{"first play", "", true}, Case{"finished before", "1", false}}) {
        SCOPED_TRACE(c.name);
        // Overwrites what the previous case stored; both cases share one fixture and one store.
        Save_Playerpref::Save_string(save::keys::tutorial_ingame, c.stored);
        Tutorial_ingame& tutorial = make_tutorial(2);
        world_.step();
        EXPECT_EQ(Tutorial_ingame::tutorial_mode, c.running);
        EXPECT_EQ(tutorial.pending_invoke_count("game_start_delay_panel"), c.running ? 1 : 0);
        // The object must be gone before the next case, which builds its own tutorial under the
        // same static flag.
        platform::destroy(tutorial.game_object());
        world_.step();
        EXPECT_FALSE(Tutorial_ingame::tutorial_mode);  // never leaks past its object
    }
}

TEST_F(TutorialTest, NextTutorialShowsTheFirstUnseenStepOverAFrozenGame) {
    // With step1 seen, the first unseen panel is index 1 of the three.
    Save_Playerpref::Save_string("step1", "step1");
    Tutorial_ingame& tutorial = make_tutorial(3);
    world_.step();
    tutorial.next_tutorial(2.0f);
    world_.run_for(1.0f);
    EXPECT_FALSE(tutorial.tuts[1]->active_self());
    world_.run_for(1.5f);  // the start-up call at 1.3 s shows it and freezes the game
    EXPECT_FALSE(tutorial.tuts[0]->active_self());
    EXPECT_TRUE(tutorial.tuts[1]->active_self());
    EXPECT_FALSE(tutorial.tuts[2]->active_self());
    EXPECT_TRUE(tutorial.main_tutorial_panel->active_self());
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.0f);
    // Lifts the freeze so that it does not outlast this test.
    platform::set_time_scale_with_physics_step(1.0f);
}

TEST_F(TutorialTest, EveryStepSeenButNotFinishedEndsTheTutorialInsteadOfFreezing) {
    // Both steps are seen but the finished key is not written, so no panel is left to show.
    Save_Playerpref::Save_string("step1", "step1");
    Save_Playerpref::Save_string("step2", "step2");
    Tutorial_ingame& tutorial = make_tutorial(2);
    // Long enough to pass the start-up call at 1.3 s.
    world_.run_for(1.5f);
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FALSE(Tutorial_ingame::tutorial_mode);
    EXPECT_EQ(Save_Playerpref::Get_Save_string(save::keys::tutorial_ingame), "1");
    EXPECT_FALSE(tutorial.main_tutorial_panel->active_self());
    EXPECT_FALSE(tutorial.game_object().active_self());
}

}  // namespace
