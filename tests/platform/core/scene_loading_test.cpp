/*
 * Two small scenes, each holding one labelled recorder, are registered with the engine, and the
 * tests then switch between them by name. A requested switch waits for a world step, so each test
 * asks for the load, steps, and reads the scene name, the journal or the progress afterwards.
 * load_scene_now is used first to put a known scene in place.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "recorder.h"
#include "test_world.h"

using core_test::Journal;
using core_test::Recorder;
using platform::GameObject;
using test_support::TestWorld;

namespace {

void register_scenes(TestWorld& world, Journal& journal) {
    world.engine().register_scene("Menu", [&journal](platform::Scene& scene) {
        Recorder& r = scene.create_object("menu").add_component<Recorder>();
        // The journal and label are set after add_component returns, yet city.awake is expected in
        // the journal, so awake has to run later than these assignments.
        r.journal = &journal;
        r.label = "menu";
    });
    world.engine().register_scene("first", [&journal](platform::Scene& scene) {
        Recorder& r = scene.create_object("city").add_component<Recorder>();
        r.journal = &journal;
        r.label = "city";
    });
}

}  // namespace

TEST(SceneLoading, SwitchesAtTheEndOfTheFrameDroppingTheOldScenesWork) {
    // Declared before the world because locals are destroyed in reverse order: the recorders keep
    // a pointer to the journal, which must still exist when the world goes.
    Journal journal;
    TestWorld world;
    register_scenes(world, journal);
    ASSERT_TRUE(world.engine().load_scene_now("Menu"));
    world.step();
    Recorder* menu = world.scene().find("menu")->get_component<Recorder>();
    // Five seconds is far longer than the single step that follows, so this call is still pending
    // when the scene is switched.
    menu->invoke("OFF", 5.0f);
    platform::set_time_scale_with_physics_step(0.1f);  // a slow motion left running
    journal.clear();

    world.engine().load_scene("first");
    EXPECT_EQ(world.scene().name(), "Menu") << "never inside the call";
    world.step();
    EXPECT_EQ(world.scene().name(), "first");
    // The old scene finishes its update and late update before it is torn down, and the new one is
    // then woken and enabled. There is no city.start, since that is not part of the switching
    // frame.
    const Journal expected_start{"menu.update",     "menu.late_update", "menu.on_disable",
                                 "menu.on_destroy", "city.awake",       "city.on_enable"};
    // Fixed steps are left out so the comparison covers the frame callbacks alone, however many
    // physics steps the frame held.
    std::erase_if(journal, [](const std::string& line) { return line.ends_with("fixed_update"); });
    EXPECT_EQ(journal, expected_start);
    EXPECT_EQ(world.engine().pending_invoke_count("OFF"), 0) << "the old scene's delayed calls are dropped";
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f) << "every scene starts in normal time";
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
}

TEST(SceneLoading, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Journal journal;
    TestWorld world;
    register_scenes(world, journal);
    ASSERT_TRUE(world.engine().load_scene_now("Menu"));
    auto op = world.engine().load_scene_async("first");
    ASSERT_TRUE(op);
    op->set_allow_scene_activation(false);
    float last = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.step();
        EXPECT_GE(op->progress(), last) << "progress never goes back";
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(world.scene().name(), "Menu");

    op->set_allow_scene_activation(true);
    world.step();
    EXPECT_TRUE(op->is_done());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world.scene().name(), "first");
}

TEST(SceneLoading, UnknownScenesAreRefusedWithALogLine) {
    Journal journal;
    TestWorld world;
    register_scenes(world, journal);
    ASSERT_TRUE(world.engine().load_scene_now("Menu"));
    world.engine().load_scene("nowhere");
    EXPECT_EQ(world.engine().load_scene_async("nowhere"), nullptr);
    world.step();
    EXPECT_EQ(world.scene().name(), "Menu");
    // One line for each refused call, the plain load and the async one.
    EXPECT_EQ(world.log().count_containing("nowhere"), 2);
}
