/*
 * Delayed calls, time scaling and coroutine routines are driven by stepping a world frame by frame
 * and checked through the counters of one Ticker. make_ticker gives each test a component whose
 * start frame is already past; the test then advances with step or run_for and reads the counts.
 * Delayed calls and waits in seconds follow scaled time, while frame waits go on even when time is
 * frozen. The scale helper also changes the physics step, which keeps slow motion at the normal
 * number of steps per real second.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "test_world.h"

using platform::GameObject;
using platform::Routine;
using test_support::TestWorld;

namespace {

class Ticker : public platform::Behaviour {
    BOROUGH_COMPONENT(Ticker)
public:
    int offs = 0;
    int frames_seen = 0;
    int blinks = 0;
    int fixed_steps = 0;
    float fixed_delta_seen = 0.0f;
    int updates = 0;
    int late_updates = 0;

    static void declare(auto& t) {
        t.operation("OFF", &Ticker::OFF);
        t.operation("blink", &Ticker::blink);
    }
    void OFF() { ++offs; }
    void fixed_update() override {
        ++fixed_steps;
        // Records what delta_time returns inside a physics step, where it should equal the fixed
        // step and not the frame's length.
        fixed_delta_seen = platform::delta_time();
    }
    void update() override { ++updates; }
    void late_update() override { ++late_updates; }

    Routine blink() {
        for (;;) {
            // Counting comes before the wait, so starting the routine already gives one blink;
            // count_frames waits first and so starts at zero.
            ++blinks;
            co_await platform::wait_seconds(1.0f);
        }
    }
    // Keeps its running sum in the routine's own frame: two routines sharing a frame would mix them.
    Routine sum_into(int* out, int step) {
        int sum = 0;
        for (;;) {
            sum += step;
            *out = sum;
            co_await platform::next_frame();
        }
    }
    Routine count_frames() {
        for (;;) {
            co_await platform::next_frame();
            ++frames_seen;
        }
    }
};

Ticker& make_ticker(TestWorld& world) {
    Ticker& t = world.create("ticker").add_component<Ticker>();
    // Taking the start frame here keeps it out of the counts and delays the tests measure.
    world.step();  // start
    return t;
}

}  // namespace

TEST(DelayedCalls, RunAfterScaledTimeAndAreNeverMerged) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    t.invoke("OFF", 0.5f);
    t.invoke("OFF", 0.5f);
    t.invoke("OFF", 1.0f);
    EXPECT_EQ(t.pending_invoke_count("OFF"), 3) << "the same name twice is two pending calls";
    world.run_for(0.45f);
    EXPECT_EQ(t.offs, 0);
    // The clock passes 0.55 s, beyond both 0.5 s calls but short of the 1.0 s one, which falls due
    // in the next run at 1.05 s.
    world.run_for(0.1f);
    EXPECT_EQ(t.offs, 2);
    world.run_for(0.5f);
    EXPECT_EQ(t.offs, 3);
    EXPECT_FALSE(t.is_invoking("OFF"));
}

TEST(DelayedCalls, FreezeAtTimeScaleZeroButADelayOfZeroStillRunsNextPhase) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    world.engine().set_time_scale(0.0f);
    t.invoke("OFF", 0.1f);
    // Three real seconds at scale zero add no scaled time, so the 0.1 s call is no nearer to
    // running. It fires only after the scale returns to one.
    world.run_for(3.0f);
    EXPECT_EQ(t.offs, 0);
    EXPECT_EQ(t.pending_invoke_count("OFF"), 1) << "the pending count stays flat while frozen";
    t.invoke("OFF", 0.0f);
    world.step();
    EXPECT_EQ(t.offs, 1);
    world.engine().set_time_scale(1.0f);
    world.run_for(0.2f);
    EXPECT_EQ(t.offs, 2);
}

TEST(DelayedCalls, SurviveDeactivationAndAreDroppedWithTheComponent) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    GameObject& object = t.game_object();
    t.invoke("OFF", 0.2f);
    object.set_active(false);
    world.run_for(0.3f);
    EXPECT_EQ(t.offs, 1) << "a switched-off object still gets its delayed call";

    t.invoke("OFF", 0.2f);
    platform::destroy(object);
    world.run_for(0.3f);
    // Asked of the engine because t went with its destroyed object and must not be read any more.
    EXPECT_EQ(world.engine().pending_invoke_count("OFF"), 0);
}

TEST(DelayedCalls, RepeatAndCancelAndRejectUnknownNames) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    t.invoke_repeating("OFF", 1.0f, 0.5f);
    // The extra 0.01 s carries the run past the third call at 2.0 s, so rounding in the summed
    // frame times cannot leave it out.
    world.run_for(2.01f);
    EXPECT_EQ(t.offs, 3);  // at 1.0, 1.5, 2.0
    t.cancel_invoke("OFF");
    world.run_for(2.0f);
    EXPECT_EQ(t.offs, 3);

    t.invoke("no_such_operation", 0.1f);
    EXPECT_TRUE(world.log().contains("no_such_operation"));
    EXPECT_EQ(world.engine().pending_invokes().size(), 0u);
}

TEST(TimeScale, PhysicsStepsFollowScaledTimeWhileFrameCallbacksKeepRunning) {
    struct Case {
        const char* name;
        float scale;
        int expected_steps_per_real_second;
    };
    const Case cases[] = {
        {"normal time", 1.0f, 50},
        {"slow motion keeps 50 steps per real second", 0.1f, 50},
        {"frozen time has no steps", 0.0f, 0},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Ticker& t = make_ticker(world);
        // At scale 0.1 one real second is 0.1 s of game time and the step becomes 0.002 s, which
        // again makes 50 steps.
        platform::set_time_scale_with_physics_step(c.scale);
        world.step(6);  // use up what normal time left in the accumulator
        t.fixed_steps = t.updates = t.late_updates = 0;
        world.step(60);
        // One step either way is allowed, because the time left in the accumulator can move a step
        // across the edge of the measured second.
        EXPECT_NEAR(t.fixed_steps, c.expected_steps_per_real_second, 1) << c.name;
        EXPECT_EQ(t.updates, 60) << c.name;
        EXPECT_EQ(t.late_updates, 60) << c.name;
        if (c.expected_steps_per_real_second > 0) {
            EXPECT_FLOAT_EQ(t.fixed_delta_seen, platform::fixed_delta_time()) << "frame time inside a step";
        }
    }
}

TEST(TimeScale, TheSlowMotionHelperSetsTheStepAndNeverZero) {
    struct Case {
        float scale;
        float expected_step;
    };
    TestWorld world;
    // The rows share one world and their order matters: scale zero keeps the step set before it,
    // so it reads 0.002 after 0.1 and 0.02 after 1.0.
    const Case cases[] = {{0.1f, 0.002f}, {0.0f, 0.002f}, {1.0f, 0.02f}, {0.0f, 0.02f}};
    for (const Case& c : cases) {
        platform::set_time_scale_with_physics_step(c.scale);
        EXPECT_FLOAT_EQ(platform::time_scale(), c.scale);
        EXPECT_FLOAT_EQ(platform::fixed_delta_time(), c.expected_step) << "scale " << c.scale;
    }
}

TEST(TimeScale, ALongStallIsCappedBeforeItIsAccumulated) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    t.fixed_steps = 0;
    // The 10 s frame counts as 1/3 s, which holds 16.67 steps of 0.02 s: 16 whole ones, or 17 with
    // what the start frame left over.
    world.step(1, 10.0f);
    EXPECT_LE(t.fixed_steps, 17);
    EXPECT_GE(t.fixed_steps, 16);
    EXPECT_NEAR(platform::delta_time(), 1.0f / 3.0f, 1e-6f);
}

TEST(Routines, WaitScaledSecondsAndFramesAndStopOnDeactivationOnly) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    t.start_routine("blink");
    // Blink is started by its declared name, this one from a routine object; both count as
    // running.
    t.start_routine(t.count_frames());
    EXPECT_EQ(t.blinks, 1) << "a routine runs at once up to its first wait";
    EXPECT_EQ(t.running_routine_count(), 2);

    platform::set_time_scale_with_physics_step(0.1f);
    // 9.9 real seconds give 0.99 s of game time, just short of the wait; the next 0.2 s bring it
    // to 1.01.
    world.run_for(9.9f);
    EXPECT_EQ(t.blinks, 1) << "1 s of game time lasts 10 real seconds at scale 0.1";
    world.run_for(0.2f);
    EXPECT_EQ(t.blinks, 2);

    platform::set_time_scale_with_physics_step(0.0f);
    const int frames_before = t.frames_seen;
    world.step(5);
    EXPECT_EQ(t.frames_seen, frames_before + 5) << "frame waits resume while time is frozen";
    EXPECT_EQ(t.blinks, 2);

    platform::set_time_scale_with_physics_step(1.0f);
    t.set_enabled(false);
    world.run_for(1.05f);
    EXPECT_EQ(t.blinks, 3) << "disabling the behaviour keeps its routines";

    t.game_object().set_active(false);
    EXPECT_EQ(t.running_routine_count(), 0) << "deactivating the object stops them";
    t.game_object().set_active(true);
    // Two seconds would be enough for more blinks if switching the object back on revived the
    // stopped routine.
    world.run_for(2.0f);
    EXPECT_EQ(t.blinks, 3);
}

TEST(Routines, ManyInstancesRunAtOnceAndAFrameWaitNeverResumesInTheSameFrame) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    for (int i = 0; i < 3; ++i)
        t.start_routine("blink");
    EXPECT_EQ(t.blinks, 3);
    t.start_routine(t.count_frames());
    EXPECT_EQ(t.frames_seen, 0);
    world.step();
    EXPECT_EQ(t.frames_seen, 1);
    world.run_for(1.01f);
    // The single step and the 1.01 s together pass one second, so each of the three routines has
    // blinked twice.
    EXPECT_EQ(t.blinks, 6);
}

TEST(Routines, DoNotStartOnAnInactiveObject) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    t.game_object().set_active(false);
    EXPECT_FALSE(t.start_routine("blink"));
    EXPECT_EQ(t.blinks, 0);
}

TEST(Routines, WarmedFramesRunNoBodyAndRecycledFramesKeepEachRoutinesOwnState) {
    TestWorld world;
    Ticker& t = make_ticker(world);
    // Calling a routine function only creates its frame; the body waits for start_routine, so
    // frames can be made ahead without side effects.
    platform::warm_routine_frames(4, [&t] { return t.blink(); });
    EXPECT_EQ(t.blinks, 0) << "a warmed routine never starts";

    int sums[3] = {};
    platform::warm_routine_frames(3, [&] { return t.sum_into(&sums[0], 1); });
    EXPECT_EQ(sums[0], 0) << "warming writes nothing";
    t.start_routine(t.sum_into(&sums[0], 1));
    t.start_routine(t.sum_into(&sums[1], 10));
    t.start_routine(t.sum_into(&sums[2], 100));
    EXPECT_EQ(sums[0], 1) << "a started routine runs to its first wait at once";
    world.step();
    world.step();
    // The first run at the start plus two resumed frames make three additions of 1, 10 and 100.
    EXPECT_EQ(sums[0], 3);
    EXPECT_EQ(sums[1], 30);
    EXPECT_EQ(sums[2], 300);

    // Stopped routines give their frames back; the next ones take them and start clean.
    t.game_object().set_active(false);
    t.game_object().set_active(true);
    t.start_routine(t.sum_into(&sums[1], 7));
    world.step();
    // 7 at the start and 7 on the step. A sum carried over from the earlier routine's 30 would
    // have given 44.
    EXPECT_EQ(sums[1], 14);
    EXPECT_EQ(sums[2], 300) << "the stopped routine stays stopped";
}
