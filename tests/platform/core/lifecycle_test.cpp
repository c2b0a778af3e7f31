/*
 * Pins down when the engine calls a behaviour's callbacks and in what order. Most tests attach
 * Recorders that write "label.callback" lines into a shared Journal, switch, build, step or
 * destroy objects, and compare the journal with the exact sequence expected. awake and on_enable
 * run inside set_active or when a build ends, start and the update phases run inside world.step(),
 * and on_destroy waits for the end of the frame. Clearing the journal midway separates the setup
 * from the step under test.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "recorder.h"
#include "test_world.h"

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using test_support::TestWorld;

namespace {

// Journal and label are set only after add_component returns, so the tests that look for awake add
// the recorder below something inactive or inside a build, where the callback comes later.
Recorder& add_recorder(GameObject& object, Journal& journal, std::string label) {
    Recorder& r = object.add_component<Recorder>();
    r.journal = &journal;
    r.label = std::move(label);
    return r;
}

// Reads a counter kept by another component inside this component's on_enable: the counter must
// already be raised when set_active returns.
struct Counter : platform::Behaviour {
    BOROUGH_COMPONENT(Counter)
public:
    // Static and shared by all instances, so the test that uses it sets it to 0 before it starts.
    static inline int active_count = 0;
    void on_enable() override { ++active_count; }
    void on_disable() override { --active_count; }
};

// Detaches itself from its parent whenever it is switched on, as effects that stay where they spawned do.
struct SelfDetacher : platform::Behaviour {
    BOROUGH_COMPONENT(SelfDetacher)
public:
    // Changes the parent's list of children while the parent's own activation is still going
    // through it.
    void on_enable() override { transform().set_parent(nullptr); }
};

}  // namespace

TEST(Lifecycle, AChildDetachingItselfDuringActivationDoesNotHideItsNextSibling) {
    Journal journal;
    TestWorld world;
    GameObject& parent = world.create("parent");
    parent.set_active(false);
    // The effect has to come before the sibling. When it leaves slot 0 the sibling moves up into
    // it, and a walk that went on to slot 1 of the live list would pass the sibling by.
    world.create("effect", &parent.transform()).add_component<SelfDetacher>();
    GameObject& sibling = world.create("sibling", &parent.transform());
    add_recorder(sibling, journal, "s");
    parent.set_active(true);
    EXPECT_TRUE(sibling.active_in_hierarchy());
    EXPECT_EQ(journal, (Journal{"s.awake", "s.on_enable"}));
    // Only the sibling is left, which confirms that the effect really detached itself during the
    // call.
    EXPECT_EQ(parent.transform().child_count(), 1);
}

TEST(Lifecycle, FirstActivationRunsAwakeThenOnEnableInsideTheCallAndStartBeforeTheFirstUpdate) {
    Journal journal;
    TestWorld world;
    GameObject& object = world.create("pooled");
    object.set_active(false);
    Recorder& r = add_recorder(object, journal, "a");
    EXPECT_TRUE(journal.empty()) << "an inactive object gets no callback";

    object.set_active(true);
    EXPECT_EQ(journal, (Journal{"a.awake", "a.on_enable"})) << "both run inside set_active";

    world.step();
    // Guards the fixed indices below; entries 0 and 1 are the awake and on_enable already checked,
    // so the frame's own lines begin at index 2.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[2], "a.start");
    EXPECT_EQ(journal[3], "a.update");
    EXPECT_EQ(journal.back(), "a.late_update");
    (void)r;
}

TEST(Lifecycle, OnEnableCountersAreVisibleToTheCallerOfSetActive) {
    TestWorld world;
    Counter::active_count = 0;
    GameObject& a = world.create("a");
    a.set_active(false);
    a.add_component<Counter>();
    EXPECT_EQ(Counter::active_count, 0);
    a.set_active(true);
    EXPECT_EQ(Counter::active_count, 1);
    a.set_active(false);
    EXPECT_EQ(Counter::active_count, 0);
}

TEST(Lifecycle, StartWaitsForActivationAndRunsOnce) {
    Journal journal;
    TestWorld world;
    GameObject& object = world.create("o");
    object.set_active(false);
    add_recorder(object, journal, "a");
    object.set_active(true);
    // awake and on_enable have run by now, but start belongs to the frame, and the three frames
    // that follow find the object inactive.
    object.set_active(false);  // switched off again before its first frame
    world.step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.start"), 0);
    object.set_active(true);
    world.step(3);
    object.set_active(false);
    // Switching an object off and on after it has started must not bring start back; the frame
    // after this gives it the chance to.
    object.set_active(true);
    world.step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.awake"), 1);
    // One for each of the three set_active(true) calls, while awake and start stay at one each.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.on_enable"), 3);
}

TEST(Lifecycle, DisabledBehaviourGetsNoFrameCallbacksAndTogglingFiresEnableAndDisable) {
    Journal journal;
    TestWorld world;
    GameObject& object = world.create("o");
    Recorder& r = add_recorder(object, journal, "a");
    world.step();
    journal.clear();
    r.set_enabled(false);
    world.step(3);
    // A single line after three frames shows that no update of any phase reached the disabled
    // behaviour.
    EXPECT_EQ(journal, (Journal{"a.on_disable"}));
    r.set_enabled(true);
    EXPECT_EQ(journal.back(), "a.on_enable");
}

TEST(Lifecycle, DeactivatingAParentReachesEveryEnabledComponentBelowIt) {
    Journal journal;
    TestWorld world;
    GameObject& parent = world.create("parent");
    GameObject& child = world.create("child", &parent.transform());
    GameObject& hidden = world.create("hidden", &child.transform());
    add_recorder(parent, journal, "p");
    add_recorder(child, journal, "c");
    add_recorder(hidden, journal, "h");
    // Switched off on its own account before the parent is, so the parent's switching has nothing
    // to report for it in either direction.
    hidden.set_active(false);
    journal.clear();

    parent.set_active(false);
    EXPECT_EQ(journal, (Journal{"p.on_disable", "c.on_disable"}));
    // The child's own flag is untouched by the parent; only the state combined over the hierarchy
    // changes. That flag is what lets the child come back with its parent.
    EXPECT_TRUE(child.active_self());
    EXPECT_FALSE(child.active_in_hierarchy());

    journal.clear();
    parent.set_active(true);
    EXPECT_EQ(journal, (Journal{"p.on_enable", "c.on_enable"})) << "the hidden grandchild stays off";
    EXPECT_FALSE(hidden.active_in_hierarchy());
}

TEST(Lifecycle, SceneBuildRunsAwakeAfterEveryObjectAndFieldIsInPlace) {
    Journal journal;
    TestWorld world;
    world.engine().register_scene("built", [&journal](platform::Scene& scene) {
        GameObject& root = scene.create_object("root");
        add_recorder(root, journal, "root");
        GameObject& child = scene.create_object("child", &root.transform());
        add_recorder(child, journal, "child");
        GameObject& off = scene.create_object("off");
        off.set_active(false);
        add_recorder(off, journal, "off");
        // Checked inside the builder, after recorders were added to active objects, so it would
        // catch an awake that ran before the rest of the scene existed.
        EXPECT_TRUE(journal.empty()) << "no callback while the scene is being built";
    });
    ASSERT_TRUE(world.engine().load_scene_now("built"));
    // Each object finishes awake and on_enable before the next begins, in the order of creation.
    // The inactive object adds no line, although it was built with the others.
    EXPECT_EQ(journal, (Journal{"root.awake", "root.on_enable", "child.awake", "child.on_enable"}));
}

// A build that adds to objects made before it (a spawner filling a pool inside a build) must settle
// them too: added components wake, switched objects follow their new state.
TEST(Lifecycle, ABuildSettlesObjectsThatExistedBeforeIt) {
    Journal journal;
    TestWorld world;
    platform::Scene& scene = world.scene();
    GameObject& old_on = scene.create_object("old_on");
    GameObject& old_off = scene.create_object("old_off");
    old_off.set_active(false);
    Recorder& leaving = add_recorder(scene.create_object("leaving"), journal, "leaving");
    journal.clear();

    // From here until end_build, adding components and switching objects only records the new
    // state, and the callbacks follow when the build closes.
    scene.begin_build();
    add_recorder(old_on, journal, "added");
    add_recorder(old_off, journal, "waking");
    old_off.set_active(true);
    leaving.game_object().set_active(false);
    EXPECT_TRUE(journal.empty()) << "no callback while the build is open";
    scene.end_build();

    // Three ways to need settling: a new component on an active object, one on an object switched
    // on during the build, and an object switched off. The order is that of the objects' creation,
    // and leaving gets no second awake.
    EXPECT_EQ(journal, (Journal{"added.awake", "added.on_enable", "waking.awake", "waking.on_enable",
                                "leaving.on_disable"}));
}

TEST(Lifecycle, FrameRunsThePhasesInOrder) {
    Journal journal;
    TestWorld world;
    GameObject& object = world.create("o");
    Recorder& r = add_recorder(object, journal, "a");
    world.step();  // start
    journal.clear();
    // The scheduled call waits for the next frame and falls between update and late_update, as the
    // sequence below shows.
    r.invoke("OFF", 0.0f);
    EXPECT_TRUE(journal.empty()) << "a delay of 0 never runs inside the scheduling call";
    // 0.02 s real -> exactly one physics step this frame
    world.step(1, 0.02f);
    EXPECT_EQ(journal, (Journal{"a.fixed_update", "a.update", "a.OFF", "a.late_update"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndClearsHandles) {
    Journal journal;
    TestWorld world;
    GameObject& object = world.create("o");
    GameObject& child = world.create("child", &object.transform());
    add_recorder(object, journal, "a");
    add_recorder(child, journal, "c");
    platform::Ref<GameObject> handle = &object;
    platform::Ref<platform::Transform> child_handle = &child.transform();
    world.step();
    journal.clear();

    platform::destroy(object);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    world.step();
    // How many physics steps fall into a frame depends on its length, so those lines are dropped
    // before the exact comparison.
    std::erase_if(journal, [](const std::string& line) { return line.ends_with("fixed_update"); });
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child_handle);
    // The frame runs in full for both objects first, each phase covering parent and child before
    // the next begins. Then both are disabled and both destroyed, the child too, though only the
    // parent was named.
    EXPECT_EQ(journal, (Journal{"a.update", "c.update", "a.late_update", "c.late_update", "a.on_disable",
                                "c.on_disable", "a.on_destroy", "c.on_destroy"}));
}

TEST(Lifecycle, DelayedDestroyCountsScaledTime) {
    TestWorld world;
    GameObject& object = world.create("money");
    platform::Ref<GameObject> handle = &object;
    platform::destroy(object, 1.0f);
    // Five real seconds at scale 0 add nothing to the delay. After the scale returns to 1, 0.9
    // seconds is still short of the 1.0 asked for, and another 0.2 brings the total to 1.1 and
    // past it.
    world.engine().set_time_scale(0.0f);
    world.run_for(5.0f);
    EXPECT_TRUE(handle) << "frozen time never reaches the delay";
    world.engine().set_time_scale(1.0f);
    world.run_for(0.9f);
    EXPECT_TRUE(handle);
    world.run_for(0.2f);
    EXPECT_FALSE(handle);
}
