// A stick held through the engine's writer behaves the same whenever the hold starts: before the
// first frame, before the scene's controls exist, or while they do; letting go always lets go.

#include <gtest/gtest.h>

#include "platform/input_script/input_writer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_system.h"
#include "test_world.h"

namespace {

using platform::StickRole;
using platform::Vec2;
using test_support::TestWorld;

// On a canvas, as the game's controls are: the UI system syncs the joystick flags from the stick.
platform::TouchJoystick& add_move_stick(TestWorld& world) {
    platform::GameObject& controls = world.create("Controls");
    controls.add_component<platform::Canvas>();
    platform::GameObject& move = world.create("Move", &controls.transform());
    return world.create("Stick", &move.transform()).add_component<platform::TouchJoystick>();
}

class EngineInputWriterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::joystick_flags() = platform::JoystickFlags{}; }
    void TearDown() override { platform::joystick_flags() = platform::JoystickFlags{}; }
    // The writer's frame hook, then the engine's frame, as every run mode does.
    void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            writer.begin_frame();
            world.step();
        }
    }
    TestWorld world;
    platform::UiSystem ui{world.engine()};
    platform::EngineInputWriter writer{world.engine(), ui};
};

TEST_F(EngineInputWriterTest, AHoldBeforeTheFirstFrameDrivesTheStickAndIsLetGo) {
    platform::TouchJoystick& stick = add_move_stick(world);
    writer.hold_stick(StickRole::move, Vec2(0.0f, 1.0f));  // nothing laid out yet
    frame(10);
    EXPECT_TRUE(stick.pressed());
    EXPECT_TRUE(platform::joystick_flags().move_joystick_touch);
    EXPECT_FLOAT_EQ(world.input().axis("Vertical"), 1.0f);
    writer.release_stick(StickRole::move);
    frame();
    EXPECT_FALSE(stick.pressed());
    EXPECT_FALSE(platform::joystick_flags().move_joystick_touch);
    EXPECT_FLOAT_EQ(world.input().axis("Vertical"), 0.0f);
}

TEST_F(EngineInputWriterTest, AHoldWithoutAStickMovesToTheStickOnceItExists) {
    writer.hold_stick(StickRole::move, Vec2(0.5f, 0.0f));
    frame();
    // No stick: the axes and the flag are written directly.
    EXPECT_FLOAT_EQ(world.input().axis("Horizontal"), 0.5f);
    EXPECT_TRUE(platform::joystick_flags().move_joystick_touch);

    // The controls appear (a scene switch, a prefab spawned later), with axes of their own.
    platform::TouchJoystick& stick = add_move_stick(world);
    stick.horizontal_axis = "Steer";
    frame();
    EXPECT_TRUE(stick.pressed());
    EXPECT_FLOAT_EQ(world.input().axis("Steer"), 0.5f);
    EXPECT_FLOAT_EQ(world.input().axis("Horizontal"), 0.0f);  // what was written directly is gone

    writer.release_stick(StickRole::move);
    frame();
    EXPECT_FALSE(stick.pressed());
    EXPECT_FLOAT_EQ(world.input().axis("Steer"), 0.0f);
    EXPECT_FALSE(platform::joystick_flags().move_joystick_touch);
}

TEST_F(EngineInputWriterTest, ReleasingAHoldThatNeverFoundAStickClearsItsAxesAndFlag) {
    writer.hold_stick(StickRole::look, Vec2(1.0f, -1.0f));
    frame(3);
    writer.release_stick(StickRole::look);
    frame();
    EXPECT_FLOAT_EQ(world.input().axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(world.input().axis("Mouse Y"), 0.0f);
    EXPECT_FALSE(platform::joystick_flags().action_joystick_touch);
}

}  // namespace
