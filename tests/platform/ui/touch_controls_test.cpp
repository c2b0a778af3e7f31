#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "ui_fixture.h"

using platform::input;
using platform::TouchJoystick;

namespace {

// The game's layout: a "Move" stick at the bottom left, a "Rotate Camera" stick at the bottom right,
// each 160 px wide (centres at (180, 180) and (1100, 180)) with 80 px of travel.
struct Sticks {
    explicit Sticks(UiWorld& ui) {
        platform::GameObject& move_parent = ui.element("Move", 100, 100, 160, 160);
        platform::GameObject& rotate_parent = ui.element("Rotate Camera", 1020, 100, 160, 160);
        move = &ui.element("stick", 0, 0, 160, 160, &move_parent.transform()).add_component<TouchJoystick>();
        look = &ui.element("stick", 0, 0, 160, 160, &rotate_parent.transform()).add_component<TouchJoystick>();
        look->horizontal_axis = "Mouse X";
        look->vertical_axis = "Mouse Y";
        platform::joystick_flags() = {};
    }
    TouchJoystick* move = nullptr;
    TouchJoystick* look = nullptr;
};

}  // namespace

TEST(TouchControlsTest, TwoFingersDriveTwoSticksAndTheirFlagsAtOnce) {
    UiWorld ui;
    Sticks sticks(ui);
    ui.ui.pointer_down(1, 180 + 40, 180);       // half right on the move stick
    ui.ui.pointer_down(2, 1100, 180 - 80);      // full down on the look stick
    ui.world.step();
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input().axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input().axis("Mouse Y"), -1.0f);
    EXPECT_TRUE(sticks.move->pressed());
    EXPECT_TRUE(sticks.look->pressed());
    EXPECT_TRUE(platform::joystick_flags().move_joystick_touch);
    EXPECT_TRUE(platform::joystick_flags().action_joystick_touch);

    // Lifting one finger leaves the other stick and its flag alone.
    ui.ui.pointer_up(1, 220, 180);
    ui.world.step();
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(platform::joystick_flags().move_joystick_touch);
    EXPECT_TRUE(platform::joystick_flags().action_joystick_touch);
    EXPECT_FLOAT_EQ(input().axis("Mouse Y"), -1.0f);
    ui.ui.pointer_up(2, 1100, 100);
    ui.world.step();
    EXPECT_FLOAT_EQ(input().axis("Mouse Y"), 0.0f);
    EXPECT_FALSE(platform::joystick_flags().action_joystick_touch);
}

TEST(TouchControlsTest, AFingerSlidingOffTheStickIsStillTrackedUntilItLifts) {
    UiWorld ui(2560, 1440);  // scale 2: travel is 160 screen pixels
    Sticks sticks(ui);
    ui.ui.pointer_down(7, 360, 360);  // the move stick's centre
    ui.ui.pointer_move(7, 360 + 80, 360 + 80);
    ui.world.step();
    EXPECT_NEAR(input().axis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(input().axis("Vertical"), 0.5f, 1e-5f);
    ui.ui.pointer_move(7, 1500, 360);  // far off the stick, over the empty middle of the screen
    ui.world.step();
    EXPECT_TRUE(sticks.move->pressed());
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 1.0f);  // clipped to length 1
    EXPECT_NEAR(input().axis("Vertical"), 0.0f, 1e-5f);
    EXPECT_TRUE(platform::joystick_flags().move_joystick_touch);
    ui.ui.pointer_up(7, 1500, 360);
    ui.world.step();
    EXPECT_FALSE(sticks.move->pressed());
    EXPECT_EQ(input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    EXPECT_FALSE(platform::joystick_flags().move_joystick_touch);
}

TEST(TouchControlsTest, FlagRuleFollowsTheParentName) {
    struct Case {
        const char* parent;
        bool sets_move, sets_action;
    };
    // Only exactly "Move" sets the move flag; any name containing "Rotate" sets the action flag.
    const Case cases[] = {{"Move", true, false},
                          {"Move Left", false, false},
                          {"RotateCam", false, true},
                          {"Fire", false, false}};
    for (const Case& c : cases) {
        UiWorld ui;
        platform::GameObject& parent = ui.element(c.parent, 100, 100, 160, 160);
        ui.element("stick", 0, 0, 160, 160, &parent.transform()).add_component<TouchJoystick>();
        platform::joystick_flags() = {};
        ui.ui.pointer_down(0, 180, 180);
        ui.world.step();
        EXPECT_EQ(platform::joystick_flags().move_joystick_touch, c.sets_move) << c.parent;
        EXPECT_EQ(platform::joystick_flags().action_joystick_touch, c.sets_action) << c.parent;
    }
    // A released "Move Left" stick still clears a move flag set elsewhere (the rule says "contains").
    UiWorld ui;
    platform::GameObject& parent = ui.element("Move Left", 100, 100, 160, 160);
    ui.element("stick", 0, 0, 160, 160, &parent.transform()).add_component<TouchJoystick>();
    platform::joystick_flags().move_joystick_touch = true;
    ui.world.step();
    EXPECT_FALSE(platform::joystick_flags().move_joystick_touch);
}

TEST(TouchControlsTest, ASwitchedOffStickLetsGoOfItsAxesAndFlag) {
    UiWorld ui;
    Sticks sticks(ui);
    ui.ui.pointer_down(0, 1100 + 80, 180);
    ui.world.step();
    ASSERT_TRUE(platform::joystick_flags().action_joystick_touch);
    sticks.look->game_object().transform().parent()->game_object().set_active(false);  // a panel hides the HUD
    EXPECT_EQ(input().axis("Mouse X"), 0.0f);
    EXPECT_FALSE(platform::joystick_flags().action_joystick_touch);
}

TEST(TouchControlsTest, TouchButtonsHoldNamedButtonsAndKeys) {
    UiWorld ui;
    platform::TouchButton& run = ui.element("Run", 900, 300, 100, 100).add_component<platform::TouchButton>();
    run.button_name = "Run";
    platform::TouchButton& crouch = ui.element("Crouch", 1100, 300, 100, 100).add_component<platform::TouchButton>();
    crouch.button_name = "C";
    crouch.is_key = true;
    platform::TouchButton& jump = ui.element("Jump", 700, 300, 100, 100).add_component<platform::TouchButton>();
    jump.button_name = "Jump";

    ui.ui.pointer_down(0, 950, 350);
    ui.ui.pointer_down(1, 1150, 350);
    ui.world.step();
    EXPECT_TRUE(input().button("Run"));
    EXPECT_TRUE(input().key("C"));
    ui.ui.pointer_move(0, 10, 10);  // sliding off keeps running
    ui.ui.pointer_up(1, 1150, 350);
    ui.world.step();
    EXPECT_TRUE(input().button("Run"));
    EXPECT_FALSE(input().key("C"));
    ui.ui.pointer_up(0, 10, 10);
    ui.world.step();
    EXPECT_FALSE(input().button("Run"));

    // A jump tap: the press shows as a button-down in exactly one frame.
    ui.tap(750, 350);
    int downs = 0;
    for (int i = 0; i < 3; ++i) {
        downs += input().button_down("Jump") ? 1 : 0;
        ui.world.step();
    }
    EXPECT_EQ(downs, 1);

    // Switched off under a finger, a held button is released.
    ui.ui.pointer_down(0, 950, 350);
    ui.world.step();
    run.game_object().set_active(false);
    EXPECT_FALSE(input().button("Run"));
}

// The player's touch-scale setting grows each control about its centre, and a stick's travel with it.
TEST(TouchControlsTest, TheTouchScaleGrowsTheControlsAboutTheirCentresAndTheTravelWithThem) {
    UiWorld ui;
    Sticks sticks(ui);
    ui.ui.set_touch_controls_scale(1.5f);  // the move stick now spans 60..300 around (180, 180)
    ui.world.step();
    ui.ui.pointer_down(1, 280, 180);  // outside the unscaled stick, inside the scaled one
    ui.world.step();
    ASSERT_TRUE(sticks.move->pressed());
    EXPECT_NEAR(input().axis("Horizontal"), 100.0f / 120.0f, 1e-5f);  // 100 px of 80 x 1.5 travel
    ui.ui.pointer_up(1, 280, 180);
    ui.world.step();
}
