/*
 * Covers the animator's state machine: conditions, exit times, playing states by name, clip time,
 * parameters, resets and controller lookup. A test builds a world with an animation system, sets
 * parameters or calls play, steps the world and reads back the current state. Steps default to
 * 1/60 s, and the frame counts below are chosen around that. State changes are followed through a
 * journal filled by states that carry the journal_state behaviour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation_fixtures.h"
#include "platform/core/engine.h"
#include "state_journal.h"
#include "test_world.h"

using animation_test::Journal;
using platform::Animator;
using test_support::TestWorld;

namespace {

// The system is built on the world's engine before the animator exists. Without an explicit
// controller the shared shooter is used, starting in Idle.
struct Rig {
    TestWorld world;
    platform::AnimationSystem system{world.engine()};
    platform::GameObject& object = world.create("hero");
    Animator& animator = object.add_component<Animator>();

    explicit Rig(std::string_view json = animation_test::k_shooter) {
        animator.set_controller(animation_test::controller_from(json));
    }
};

// One A -> B transition on a single condition; each case sets a parameter and expects B or not.
TEST(Animator, TakesATransitionOnlyWhenItsConditionHolds) {
    struct Case {
        const char* behaviour;
        const char* condition;
        std::function<void(Animator&)> set;
        bool switches;
    };
    // Rows with an empty setter rely on undeclared defaults: a bool starts false and an int starts
    // at 0. That is why the plain false condition passes and not_equals 0 fails without anything
    // being set.
    const std::vector<Case> cases = {
        {"bool true", R"({"parameter": "B", "mode": "true"})", [](Animator& a) { a.set_bool("B", true); },
         true},
        {"bool true, unset", R"({"parameter": "B", "mode": "true"})", [](Animator&) {}, false},
        {"bool false", R"({"parameter": "B", "mode": "false"})", [](Animator&) {}, true},
        {"int greater, equal is not greater", R"({"parameter": "I", "mode": "greater", "value": 3})",
         [](Animator& a) { a.set_int("I", 3); }, false},
        {"int greater", R"({"parameter": "I", "mode": "greater", "value": 3})",
         [](Animator& a) { a.set_int("I", 4); }, true},
        {"int less", R"({"parameter": "I", "mode": "less", "value": 1})",
         [](Animator& a) { a.set_int("I", 0); }, true},
        {"int equals", R"({"parameter": "I", "mode": "equals", "value": 2})",
         [](Animator& a) { a.set_int("I", 2); }, true},
        {"int not equals, equal", R"({"parameter": "I", "mode": "not_equals", "value": 0})", [](Animator&) {},
         false},
        {"float greater", R"({"parameter": "F", "mode": "greater", "value": 0.5})",
         [](Animator& a) { a.set_float("F", 0.51f); }, true},
        {"float less, above", R"({"parameter": "F", "mode": "less", "value": 0.5})",
         [](Animator& a) { a.set_float("F", 0.6f); }, false},
        {"float not equals", R"({"parameter": "F", "mode": "not_equals", "value": 0})",
         [](Animator& a) { a.set_float("F", -1.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // The condition is spliced into a two-state controller. No default state is named, so the
        // first one listed, A, is where it starts.
        const std::string json =
            std::string(R"({"parameters": [{"name": "B", "type": "bool"}, {"name": "I", "type": "int"},
            {"name": "F", "type": "float"}], "layers": [{"name": "Base", "states": [
            {"name": "A", "clip": {"length": 1, "loop": true}}, {"name": "B", "clip": {"length": 1, "loop": true}}],
            "transitions": [{"from": "A", "to": "B", "conditions": [)") +
            c.condition + "]}]}]}";
        Rig rig(json);
        c.set(rig.animator);
        // The transition has no exit time, so a single frame is enough to decide it.
        rig.world.step();
        EXPECT_EQ(rig.animator.current_state().is_name("B"), c.switches);
    }
}

TEST(Animator, ConditionsExitTimeAndAnyStateDriveTheShooter) {
    Journal journal;
    // Opened before the rig, so it is still in place when the rig and its animator are destroyed.
    animation_test::StateJournalScope scope(journal);
    Rig rig;
    rig.world.step();
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle"));
    EXPECT_TRUE(rig.animator.current_state().is_tag("Calm"));

    rig.animator.set_bool("Fire", true);
    rig.world.step();
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot"));
    EXPECT_TRUE(rig.animator.is_in_transition()) << "the 0.1 s cross-fade is reported";
    // The new state is current from the moment the cross-fade begins, but its own time starts
    // counting on the next frame.
    EXPECT_EQ(rig.animator.current_state().normalized_time, 0.0f);
    // Seven frames are about 0.117 s, just over the 0.1 s fade.
    rig.world.step(7);
    EXPECT_FALSE(rig.animator.is_in_transition());

    // Cleared before Shoot ends; otherwise Idle would go straight back to Shoot.
    rig.animator.set_bool("Fire", false);
    // Shoot is 0.5 s with exit time 1: about 30 frames after entry, and not at 28.
    rig.world.step(21);
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot"));
    // The total since entry goes from 28 frames (0.47 s) to 31 (0.52 s), either side of the 0.5 s
    // end. The margin absorbs rounding in the summed frame times.
    rig.world.step(3);
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle"));

    rig.animator.set_int("Health", 0);
    // The Health condition keeps holding for all five frames, which gives a repeated entry the
    // chance to show in the journal.
    rig.world.step(5);
    EXPECT_TRUE(rig.animator.current_state().is_name("Dead"));
    EXPECT_EQ(journal, (Journal{"enter Shoot", "exit Shoot", "enter Dead"}))
        << "an any-state transition does not re-enter the state it already is in";
}

TEST(Animator, PlayByNameSwitchesAtOnceFiringExitOnTheStateLeft) {
    Journal journal;
    animation_test::StateJournalScope scope(journal);
    Rig rig;
    rig.world.step();
    EXPECT_TRUE(rig.animator.play("Shoot"));
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot")) << "no frame passes before the switch";
    rig.world.step(3);
    // Three frames are 0.05 s of a 0.5 s clip, so about 0.1.
    const float partway = rig.animator.current_state().normalized_time;
    EXPECT_GT(partway, 0.0f);

    // Replaying the playing state restarts it, with exit and enter again.
    EXPECT_TRUE(rig.animator.play("Shoot"));
    EXPECT_EQ(rig.animator.current_state().normalized_time, 0.0f);
    EXPECT_TRUE(rig.animator.play("Dead"));
    // Leaving Idle is not listed, since Idle has no journaling behaviour.
    EXPECT_EQ(journal, (Journal{"enter Shoot", "exit Shoot", "enter Shoot", "exit Shoot", "enter Dead"}));

    // Emptied so that the message checked below can come only from the failed calls that follow.
    rig.world.log().clear();
    EXPECT_FALSE(rig.animator.play("Nowhere"));
    // The shooter has a single layer, so index 3 does not exist. A failed play returns false and
    // leaves the current state alone.
    EXPECT_FALSE(rig.animator.play("Idle", 3));
    EXPECT_TRUE(rig.animator.current_state().is_name("Dead"));
    EXPECT_TRUE(rig.world.log().contains("no state 'Nowhere'"));
}

TEST(Animator, DisablingFreezesStateTimeAndParametersAndResumesWhereItWas) {
    Rig rig;
    rig.animator.play("Shoot");
    // Ten frames put Shoot at about a third of its length, clear of both ends.
    rig.world.step(10);
    rig.animator.set_float("Forward", 0.8f);
    const float time_before = rig.animator.current_state().normalized_time;

    rig.animator.set_enabled(false);
    rig.animator.set_int("Health", 0);  // would send it to Dead if it ran
    // Two seconds are four times the length of Shoot, so a clock still running would show plainly.
    // Parameters stay readable and writable meanwhile.
    rig.world.step(120);
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot"));
    EXPECT_EQ(rig.animator.current_state().normalized_time, time_before);
    EXPECT_EQ(rig.animator.get_float("Forward"), 0.8f);

    // Restored before enabling, or the any-state transition to Dead would be taken on the next
    // frame.
    rig.animator.set_int("Health", 100);
    rig.animator.set_enabled(true);
    rig.world.step();
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot"));
    // One frame adds 1/60 s over a 0.5 s clip, about 0.033 in normalised time; the 120 disabled
    // frames add nothing.
    EXPECT_NEAR(rig.animator.current_state().normalized_time, time_before + (1.0f / 60.0f) / 0.5f, 1e-5f);
}

TEST(Animator, DeactivatingTheObjectResetsStatesParametersAndWeights) {
    Journal journal;
    animation_test::StateJournalScope scope(journal);
    // Forward at 0.5 and the Arms weight of 1 are declared values that differ from zero, so a
    // reset to them can be told from a plain clearing.
    Rig rig(
        R"({"parameters": [{"name": "Death", "type": "bool"}, {"name": "Forward", "type": "float", "default": 0.5}],
      "layers": [{"name": "Base", "default_state": "Walk", "states": [
        {"name": "Walk", "clip": {"length": 1, "loop": true}},
        {"name": "Down_Back_KO", "behaviours": ["journal_state"], "clip": {"length": 1}}]},
        {"name": "Arms", "weight": 1, "states": [{"name": "Aim", "clip": {"length": 1, "loop": true}}]}]})");
    rig.world.step();
    // Moves the state, both parameters and the second layer's weight away from their starting
    // values before the object is switched off.
    rig.animator.play("Down_Back_KO");
    rig.animator.set_bool("Death", true);
    rig.animator.set_float("Forward", 0.0f);
    rig.animator.set_layer_weight(1, 0.0f);
    rig.world.step(10);

    // A disabled animator is reset too: pooled characters may die with it off.
    rig.animator.set_enabled(false);
    rig.object.set_active(false);
    // Checked before any further step: the exit behaviour runs during deactivation itself, even
    // with the animator disabled.
    EXPECT_EQ(journal, (Journal{"enter Down_Back_KO", "exit Down_Back_KO"})) << "the state's clean-up runs";
    rig.object.set_active(true);
    rig.animator.set_enabled(true);
    // These reads also come before a step, so the starting values are back as soon as the object
    // is active again.
    EXPECT_TRUE(rig.animator.current_state().is_name("Walk"));
    EXPECT_EQ(rig.animator.current_state().normalized_time, 0.0f);
    EXPECT_FALSE(rig.animator.get_bool("Death"));
    EXPECT_EQ(rig.animator.get_float("Forward"), 0.5f);
    EXPECT_EQ(rig.animator.layer_weight(1), 1.0f);
    // One frame shows that the reset animator runs on and does not fall back into the knocked-down
    // state.
    rig.world.step();
    EXPECT_TRUE(rig.animator.current_state().is_name("Walk"));
    EXPECT_GT(rig.animator.current_state().normalized_time, 0.0f);
}

TEST(Animator, NormalisedTimeGrowsPastOneOnLoopsAndFollowsSpeed) {
    Rig rig;
    rig.world.step(90);  // 1.5 s of a 1 s loop
    EXPECT_NEAR(rig.animator.current_state().normalized_time, 1.5f, 1e-3f);
    rig.animator.set_speed(2.0f);
    // Thirty frames are 0.5 s, doubled by the speed to one full loop: 1.5 becomes 2.5.
    rig.world.step(30);
    EXPECT_NEAR(rig.animator.current_state().normalized_time, 2.5f, 1e-3f);
    // A negative speed is clamped to zero, so the clip stands still and does not play backwards.
    rig.animator.set_speed(-1.0f);
    EXPECT_EQ(rig.animator.speed(), 0.0f);
    rig.world.step(10);
    EXPECT_NEAR(rig.animator.current_state().normalized_time, 2.5f, 1e-3f);
}

TEST(Animator, TimeScaleZeroFreezesTransitions) {
    Rig rig;
    rig.world.step();
    rig.world.engine().set_time_scale(0.0f);
    // Set while time is frozen. The bool keeps its value, so the transition is taken on the first
    // frame with time running.
    rig.animator.set_bool("Fire", true);
    rig.world.step(30);
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle"));
    rig.world.engine().set_time_scale(1.0f);
    rig.world.step();
    EXPECT_TRUE(rig.animator.current_state().is_name("Shoot"));
}

TEST(Animator, DampedFloatApproachesWithoutOvershootAndHoldsAtZeroDelta) {
    Rig rig;
    rig.animator.set_float("Forward", 0.0f);
    const float dt = 1.0f / 60.0f;
    float previous = 0.0f;
    for (int i = 0; i < 6; ++i) {  // 0.1 s, the damp time
        // The four-argument form takes the target, the damp time and the frame's delta, and moves
        // part of the way from the current value.
        rig.animator.set_float("Forward", 1.0f, 0.1f, dt);
        const float now = rig.animator.get_float("Forward");
        EXPECT_GT(now, previous);
        previous = now;
    }
    // After one damp time the value is well on its way but has not arrived; the wide band avoids
    // tying the test to one smoothing formula.
    EXPECT_GT(previous, 0.4f);
    EXPECT_LT(previous, 0.9f);
    rig.animator.set_float("Forward", 1.0f, 0.1f, 0.0f);
    EXPECT_EQ(rig.animator.get_float("Forward"), previous) << "a frozen frame moves nothing";
    // Two more seconds are twenty damp times, enough to settle within a thousandth of the target.
    for (int i = 0; i < 120; ++i)
        rig.animator.set_float("Forward", 1.0f, 0.1f, dt);
    EXPECT_NEAR(rig.animator.get_float("Forward"), 1.0f, 1e-3f);
    EXPECT_LE(rig.animator.get_float("Forward"), 1.0f);
}

TEST(Animator, UnknownOrMistypedParametersAreIgnoredAndLoggedOncePerName) {
    Rig rig;
    // Fier is not declared at all, while Fire exists as a bool and is written as a float.
    // Repeating both three times shows that the log does not fill up when a game does this each
    // frame.
    for (int i = 0; i < 3; ++i) {
        rig.animator.set_bool("Fier", true);
        rig.animator.set_float("Fire", 1.0f);
    }
    EXPECT_FALSE(rig.animator.get_bool("Fier"));
    // The rejected float write must not have turned the bool on.
    EXPECT_FALSE(rig.animator.get_bool("Fire"));
    EXPECT_EQ(rig.world.log().count_containing("unknown parameter 'Fier'"), 1);
    EXPECT_EQ(rig.world.log().count_containing("'Fire' is a bool, not a float"), 1);
}

TEST(Animator, ControllerByRegisteredNameIsBoundWhenTheAnimatorWakes) {
    TestWorld world;
    platform::AnimationSystem system(world.engine());
    auto controller = animation_test::controller_from(animation_test::k_shooter);
    // The loaded controller is const, so it is copied to give it the name it is registered under.
    auto named = std::make_shared<platform::AnimatorController>(*controller);
    named->name = "registry_shooter";
    platform::register_animator_controller(named);

    auto& object = world.create("npc");
    // Inactive while the component is added, so the animator wakes only after controller_name is
    // set. Added to an active object, it could look for its controller too early.
    object.set_active(false);
    Animator& animator = object.add_component<Animator>();
    animator.controller_name = "registry_shooter";
    object.set_active(true);
    EXPECT_TRUE(animator.has_controller());
    // The system was built before the animator woke, and now counts it.
    EXPECT_EQ(system.animator_count(), 1u);
    world.step();
    EXPECT_TRUE(animator.current_state().is_name("Idle"));

    auto& stray = world.create("stray");
    stray.set_active(false);
    Animator& lost = stray.add_component<Animator>();
    lost.controller_name = "no_such_controller";
    stray.set_active(true);
    // Two frames pass, but the missing name is reported once and the animator is left without a
    // controller.
    world.step(2);
    EXPECT_FALSE(lost.has_controller());
    EXPECT_EQ(world.log().count_containing("no animator controller named 'no_such_controller'"), 1);
    // The registry is separate from this world, so the entry is removed by name to keep it from
    // later tests.
    platform::unregister_animator_controller("registry_shooter");
}

// Having a controller is not enough: the animation system is what moves clip time. Thirty frames
// would otherwise bring Idle to about 0.5.
TEST(Animator, WithoutAnAnimationSystemNothingAdvances) {
    TestWorld world;
    Animator& animator = world.create("alone").add_component<Animator>();
    animator.set_controller(animation_test::controller_from(animation_test::k_shooter));
    world.step(30);
    EXPECT_EQ(animator.current_state().normalized_time, 0.0f);
}

}  // namespace
