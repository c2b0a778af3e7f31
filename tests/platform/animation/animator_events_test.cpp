/*
 * Checks when clip events fire and which components receive them. A rig joins a world, an
 * animation system, an animator and a journaling receiver; a test advances the world and compares
 * the journal. Event times are fractions of the clip length, so in a 0.1 s clip an event at 0.5 is
 * due after 0.05 s. Coverage runs from time scaling, loop wraps and clip ends to receiver
 * matching, state switches during delivery and disabled animators.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_fixtures.h"
#include "platform/core/engine.h"
#include "test_world.h"

using animation_test::EventReceiver;
using animation_test::Journal;
using platform::Animator;
using test_support::TestWorld;

namespace {

// Member order matters: the system needs the world's engine and the components need the object, so
// each is built after what it depends on.
struct EventRig {
    TestWorld world;
    platform::AnimationSystem system{world.engine()};
    platform::GameObject& object = world.create("hero");
    Animator& animator = object.add_component<Animator>();
    EventReceiver& receiver = object.add_component<EventReceiver>();
    Journal journal;

    explicit EventRig(std::string_view json) {
        receiver.journal = &journal;
        animator.set_controller(animation_test::controller_from(json));
    }
    // Compares whole entries, label and formatted argument included, so rx.Step(1) does not count
    // second.Step(1).
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

// A 1 s loop with a footstep at half-way.
constexpr std::string_view k_walk = R"({"layers": [{"name": "Base", "states": [
  {"name": "Walk", "clip": {"length": 1, "loop": true, "events": [{"name": "Step", "time": 0.5, "int": 1}]}}]}]})";

// Crossings at 0.5 and 1.5 s of game time: exactly two calls whatever the time scale, none when frozen.
TEST(AnimatorEvents, FireOncePerCrossingInScaledTimeAcrossALoop) {
    struct Case {
        float time_scale;
        float real_seconds;
        int expected;
    };
    // The first two rows both cover 1.7 s of game time (17 s at a tenth of the speed) and so cross
    // 0.5 and 1.5. The third stops just short of 0.5, and the last has no game time at all.
    const std::vector<Case> cases = {
        {1.0f, 1.7f, 2},
        {0.1f, 17.0f, 2},
        {1.0f, 0.45f, 0},
        {0.0f, 5.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.time_scale));
        EventRig rig(k_walk);
        rig.world.engine().set_time_scale(c.time_scale);
        rig.world.run_for(c.real_seconds);
        EXPECT_EQ(rig.count("rx.Step(1)"), c.expected);
        // The total must match as well, which rules out stray entries of another kind.
        EXPECT_EQ(rig.journal.size(), static_cast<std::size_t>(c.expected));
    }
}

TEST(AnimatorEvents, ALongStepFiresEveryWrapItCrossesInOrder) {
    EventRig rig(
        R"({"layers": [{"name": "Base", "states": [{"name": "Spin", "clip": {"length": 0.1, "loop": true,
      "events": [{"name": "Scale", "time": 0.5, "float": 2}, {"name": "Step", "time": 0.25, "int": 7}]}}]}]})");
    rig.world.step(1, 0.3f);  // three whole cycles in one frame
    // Scale is listed first in the clip but is due later (0.5 against 0.25), so this also shows
    // that events fire by time and not by their order in the data.
    EXPECT_EQ(rig.journal, (Journal{"rx.Step(7)", "rx.Scale(2.000000)", "rx.Step(7)", "rx.Scale(2.000000)",
                                    "rx.Step(7)", "rx.Scale(2.000000)"}));
}

TEST(AnimatorEvents, EventsAtTheClipEndsFireOnEntryOnWrapsAndOnceAtTheEndOfAOneShot) {
    EventRig rig(R"({"layers": [{"name": "Base", "states": [
      {"name": "Loop", "clip": {"length": 1, "loop": true, "events": [{"name": "Shoot_Event", "time": 0}]}},
      {"name": "Once", "clip": {"length": 0.5, "events": [{"name": "Say", "time": 1, "string": "done"}]}}]}]})");
    rig.world.step();
    EXPECT_EQ(rig.count("rx.Shoot_Event"), 1) << "time 0 fires as the state starts";
    // One frame plus 1.5 s crosses the wrap at 1 s but not the one at 2 s, hence one more call.
    rig.world.run_for(1.5f);
    EXPECT_EQ(rig.count("rx.Shoot_Event"), 2);

    rig.animator.play("Once");
    // Four times the 0.5 s length, so an event repeated at a held end would be counted more than
    // once.
    rig.world.run_for(2.0f);  // well past its end
    EXPECT_EQ(rig.count("rx.Say(done)"), 1);
}

TEST(AnimatorEvents, ReachEveryEnabledReceiverOnTheObjectAndLogOnceWithoutOne) {
    EventRig rig(
        R"({"layers": [{"name": "Base", "states": [{"name": "Act", "clip": {"length": 1, "loop": true,
      "events": [{"name": "Step", "time": 0.1, "int": 3}, {"name": "Scale", "time": 0.2, "int": 4},
                 {"name": "Shoot_Now_Ray_AI", "time": 0.3}, {"name": "Say", "time": 0.4, "int": 1}]}}]}]})");
    // Three more receivers share the journal under their own labels: one enabled on the same
    // object, one disabled there, and one on another object.
    EventReceiver& second = rig.object.add_component<EventReceiver>();
    second.journal = &rig.journal;
    second.label = "second";
    EventReceiver& disabled = rig.object.add_component<EventReceiver>();
    disabled.journal = &rig.journal;
    disabled.label = "disabled";
    disabled.set_enabled(false);
    EventReceiver& elsewhere = rig.world.create("other").add_component<EventReceiver>();
    elsewhere.journal = &rig.journal;
    elsewhere.label = "elsewhere";

    // The events lie between 0.1 and 0.4 of a 1 s loop, so the third pass, starting at 2 s, still
    // reaches them before 2.5 s.
    rig.world.run_for(2.5f);  // three passes
    EXPECT_EQ(rig.count("rx.Step(3)"), 3);
    EXPECT_EQ(rig.count("second.Step(3)"), 3);
    EXPECT_EQ(rig.count("rx.Scale(4.000000)"), 3) << "an int argument widens to a float receiver";
    EXPECT_EQ(rig.count("rx.Say(1)"), 0) << "an int never reaches a text receiver";
    for (const std::string& entry : rig.journal) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(entry.rfind("disabled.", 0), std::string::npos) << entry;
        EXPECT_EQ(entry.rfind("elsewhere.", 0), std::string::npos) << entry;
    }
    // The event came round three times, yet one line is logged; the same holds for the mismatched
    // argument below.
    EXPECT_EQ(rig.world.log().count_containing("event 'Shoot_Now_Ray_AI' has no receiver"), 1);
    EXPECT_EQ(rig.world.log().count_containing("event 'Say' carries the wrong argument"), 1);
}

TEST(AnimatorEvents, AReceiverThatSwitchesStateStopsTheOldStatesRemainingEvents) {
    EventRig rig(R"({"layers": [{"name": "Base", "default_state": "Combo", "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}},
      {"name": "Combo", "clip": {"length": 0.3, "events": [{"name": "PlayOther", "time": 0.2},
                                                          {"name": "Shoot_Event", "time": 0.9}]}}]}]})");
    // One frame spans the whole 0.3 s clip, so both events are due in it. The first, at 0.06 s,
    // switches to Idle, and the one at 0.27 s must then be dropped.
    rig.world.step(1, 0.3f);
    EXPECT_EQ(rig.journal, (Journal{"rx.PlayOther"}));
    EXPECT_TRUE(rig.animator.current_state().is_name("Idle"));
}

TEST(AnimatorEvents, ADisabledAnimatorRaisesNothingAndResumesItsPass) {
    EventRig rig(k_walk);
    rig.world.run_for(0.4f);
    rig.animator.set_enabled(false);
    // Had the clip kept running, these 2 s would have crossed the footstep twice, at 0.5 and 1.5.
    rig.world.run_for(2.0f);
    EXPECT_TRUE(rig.journal.empty());
    rig.animator.set_enabled(true);
    rig.world.run_for(0.2f);
    EXPECT_EQ(rig.count("rx.Step(1)"), 1) << "it was 0.4 s into the pass and crosses 0.5 next";
}

}  // namespace
