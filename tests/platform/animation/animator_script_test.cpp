/*
 * Exercises manual control of an animator through AnimatorScript. While a script object exists,
 * stepping the world neither advances clip time nor takes transitions; the test raises events,
 * changes state and sets the time itself, with immediate effect. Destroying the script hands
 * timing back to the animation system.
 */
#include <gtest/gtest.h>

#include <string>

#include "animation_fixtures.h"
#include "platform/animation/animator_testing.h"
#include "state_journal.h"
#include "test_world.h"

using animation_test::EventReceiver;
using animation_test::Journal;
using platform::Animator;
using platform::AnimatorScript;
using test_support::TestWorld;

namespace {

// Uses the shared shooter controller, whose Idle state starts first and carries a footstep at 0.5.
struct ScriptRig {
    TestWorld world;
    platform::AnimationSystem system{world.engine()};
    platform::GameObject& object = world.create("hero");
    Animator& animator = object.add_component<Animator>();
    EventReceiver& receiver = object.add_component<EventReceiver>();
    Journal journal;

    ScriptRig() {
        receiver.journal = &journal;
        animator.set_controller(animation_test::controller_from(animation_test::k_shooter));
    }
};

TEST(AnimatorScript, RaisesEventsNowWithTheirArgumentsAndNoClipTiming) {
    ScriptRig rig;
    AnimatorScript script(rig.animator);
    rig.world.run_for(3.0f);  // Idle's own footstep would have fired three times
    EXPECT_TRUE(rig.journal.empty());
    // Exact equality is meant: clip time has to stay untouched, not merely move slowly.
    EXPECT_EQ(rig.animator.current_state().normalized_time, 0.0f);

    script.raise_event("Shoot_Event");
    script.raise_event("Step", 2);
    script.raise_event("Scale", 0.5f);
    script.raise_event("Say", "hi");
    // No world step lies between the calls and this check, so delivery happens inside raise_event.
    EXPECT_EQ(rig.journal, (Journal{"rx.Shoot_Event", "rx.Step(2)", "rx.Scale(0.500000)", "rx.Say(hi)"}));
    script.raise_event("Nobody_Listens");
    EXPECT_TRUE(rig.world.log().contains("event 'Nobody_Listens' has no receiver"));
}

TEST(AnimatorScript, EntersAndLeavesStatesFiringStateBehavioursAndFollowingTransitions) {
    Journal states;
    // Declared before the rig, so the rig is destroyed first and the journal outlives its
    // animator.
    animation_test::StateJournalScope scope(states);
    ScriptRig rig;
    AnimatorScript script(rig.animator);

    rig.animator.set_bool("Fire", true);
    rig.world.step(5);
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle")) << "no automatic transition while scripted";

    EXPECT_TRUE(script.leave_state());  // Idle -> Shoot on Fire
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot"));
    EXPECT_TRUE(script.leave_state());  // Shoot's exit-time transition, without waiting for it
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle"));
    EXPECT_TRUE(script.enter_state("Dead"));
    EXPECT_TRUE(script.leave_state()) << "no way out: back to the default state";
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle"));
    // An unknown state is refused and leaves no trace in the journal checked next.
    EXPECT_FALSE(script.enter_state("Nope"));
    // Idle is absent because it has no journal_state behaviour in the controller; Shoot and Dead
    // do.
    EXPECT_EQ(states, (Journal{"enter Shoot", "exit Shoot", "enter Dead", "exit Dead"}));

    script.set_normalized_time(0.75f);
    EXPECT_EQ(rig.animator.current_state().normalized_time, 0.75f);
}

TEST(AnimatorScript, EndingTheScriptGivesClipTimingBack) {
    ScriptRig rig;
    {
        // The inner block ends the script's lifetime before the world runs on.
        AnimatorScript script(rig.animator);
        rig.world.step(10);
    }
    // From a standing start, 0.6 s of the 1 s loop passes the footstep at 0.5 once.
    rig.world.run_for(0.6f);
    EXPECT_EQ(rig.journal, (Journal{"rx.Step(1)"}));
}

}  // namespace
