/*
 * Input is written between frames and read back after a step, from inside a component and straight
 * from the test. A press has to reach one physics step and one frame whatever the frame's length,
 * and axes, held state and releases have to read correctly once the world has stepped.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "test_world.h"

using test_support::TestWorld;

namespace {

// Counts what a physics-step reader (the locomotion's jump) and a frame reader see.
class JumpReader : public platform::Behaviour {
    BOROUGH_COMPONENT(JumpReader)
public:
    int step_presses = 0;
    int frame_downs = 0;
    void fixed_update() override {
        if (platform::input().button_pressed_this_step("Jump")) ++step_presses;
    }
    void update() override {
        if (platform::input().button_down("Jump")) ++frame_downs;
    }
};

}  // namespace

TEST(InputTest, APressIsSeenByExactlyOnePhysicsStepAndOneFrame) {
    struct Case {
        const char* name;
        float first_frame_seconds;  // 0.001 s: a frame with no physics step; 0.05 s: two steps
    };
    const Case cases[] = {{"a frame without a step keeps the press", 0.001f},
                          {"a frame with two steps shows it to the first only", 0.05f}};
    for (const Case& c : cases) {
        TestWorld world;
        JumpReader& reader = world.create("player").add_component<JumpReader>();
        world.step(1, 0.001f);  // start
        platform::input().press("Jump");
        // At 0.001 s no physics step runs here, so the press must survive into the ten frames
        // below to be counted. At 0.05 s two steps run, and a press shown to both would count 2.
        world.step(1, c.first_frame_seconds);
        world.step(10);
        platform::input().release("Jump");
        // Stepping on after the release also catches a press that is reported again late.
        world.step(10);
        EXPECT_EQ(reader.step_presses, 1) << c.name;
        EXPECT_EQ(reader.frame_downs, 1) << c.name;
    }
}

TEST(InputTest, AxesAreClampedAndButtonsReportHeldAndReleased) {
    TestWorld world;
    platform::Input& in = world.input();
    in.set_axis("Horizontal", 3.0f);
    in.press("Run");
    in.press_key("C");
    world.step();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    // An axis nobody has written reads as zero.
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_TRUE(in.button("Run"));
    EXPECT_TRUE(in.key("C"));
    in.release("Run");
    in.release_mouse(0);  // never pressed: no release either
    world.step();
    EXPECT_FALSE(in.button("Run"));
    EXPECT_TRUE(in.button_up("Run"));
    EXPECT_FALSE(in.mouse_button_up(0));
    world.step();
    EXPECT_FALSE(in.button_up("Run")) << "a release is reported for one frame";
}
