/*
 * Script text becomes a list of timed events, which are then replayed into the engine's input. The
 * tests follow that path: parsing and its error texts, loading from disk, checking names against a
 * scene, and applying events frame by frame. Parsing and loading give a result that tests false
 * and carries an error when the text is refused, and holds the script otherwise. During replay
 * apply_due runs before world.step(), so that the frame about to run already sees the events due
 * for it.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input_script/input_script.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "temp_dir.h"
#include "test_world.h"

#include <fstream>

using platform::InputScriptEvent;
using test_support::TestWorld;

namespace {

TEST(InputScriptTest, ParsesTimesActionsQuotedNamesAndComments) {
    const char* text =
        "# a comment line\n"
        "\n"
        "0 axis Vertical 1        # trailing comment\n"
        "1.5s axis \"Mouse X\" -0.5\n"
        "+10 press Run\n"
        "+0.5s release Run\n"
        "200 key C\n"
        "200 key_up C\n"
        "201 touch look 0.25 -1\n"
        "202 lift move\n";
    platform::InputScriptLoad load = platform::parse_input_script(text, "s.txt");
    // This has to stop the test on failure, because load.script is dereferenced on the next line.
    ASSERT_TRUE(load) << load.error;
    const auto& e = load.script->events();
    // Comment and blank lines make no events, so ten lines give eight.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].frame, 0);
    EXPECT_EQ(e[0].kind, InputScriptEvent::Kind::axis);
    EXPECT_EQ(e[0].name, "Vertical");
    EXPECT_FLOAT_EQ(e[0].value.x, 1.0f);
    // A bare number is a frame and an "s" suffix means seconds at 60 frames each, so 1.5s is frame
    // 90. A leading "+" counts from the event before: 90 + 10 = 100, then 100 + 0.5 * 60 = 130.
    EXPECT_EQ(e[1].frame, 90);
    EXPECT_EQ(e[1].name, "Mouse X");
    EXPECT_FLOAT_EQ(e[1].value.x, -0.5f);
    EXPECT_EQ(e[2].frame, 100);
    EXPECT_EQ(e[2].kind, InputScriptEvent::Kind::press);
    EXPECT_EQ(e[3].frame, 130);
    EXPECT_EQ(e[3].kind, InputScriptEvent::Kind::release);
    EXPECT_EQ(e[4].kind, InputScriptEvent::Kind::key);
    EXPECT_EQ(e[5].kind, InputScriptEvent::Kind::key_up);
    EXPECT_EQ(e[6].kind, InputScriptEvent::Kind::touch);
    EXPECT_EQ(e[6].stick, InputScriptEvent::Stick::look);
    EXPECT_EQ(e[6].value, platform::Vec2(0.25f, -1.0f));
    EXPECT_EQ(e[7].kind, InputScriptEvent::Kind::lift);
    EXPECT_EQ(e[7].line, 10);
}

TEST(InputScriptTest, ErrorsNameTheFileAndTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule. Values outside [-1, 1] are refused here, while the input's own
    // set_axis clamps them. The nan case matters because nan compares false with both bounds, so a
    // test for "below -1 or above 1" would let it through. Times may repeat, as the parsing test
    // shows with frame 200, but may not decrease.
    const Case cases[] = {
        {"0 jump Run\n", "s.txt:1: unknown action 'jump'"},
        {"\n\nx press Run\n", "s.txt:3: bad time 'x'"},
        {"-1 press Run\n", "s.txt:1: bad time '-1'"},
        {"10 press Run\n5 release Run\n", "s.txt:2: time goes backwards"},
        {"0 axis Vertical 2\n", "s.txt:1: axis value '2' must be a number in [-1, 1]"},
        {"0 axis Vertical\n", "s.txt:1: 'axis' takes a name and a value"},
        {"0 press\n", "s.txt:1: 'press' takes one name"},
        {"12\n", "s.txt:1: expected a time and an action"},
        {"0 press \"Run\n", "s.txt:1: unclosed quote"},
        {"0 touch side 0 1\n", "s.txt:1: unknown stick 'side'"},
        {"0 touch move 0 nan\n", "s.txt:1: stick deflection must be two numbers in [-1, 1]"},
        {"1.5x press Run\n", "s.txt:1: bad time '1.5x'"},
        {"0 press \"\"\n", "s.txt:1: empty name"},
        {"0 tap 1281 10\n", "s.txt:1: tap position must be two numbers within 0..1280 and 0..720"},
        {"0 tap 10\n", "s.txt:1: 'tap' takes a position"},
        {"0 click\n", "s.txt:1: 'click' takes an object path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::InputScriptLoad load = platform::parse_input_script(c.text, "s.txt");
        EXPECT_FALSE(load);
        // rfind with start position 0 is a prefix test: the message must begin with the expected
        // text and may say more after it.
        EXPECT_EQ(load.error.rfind(c.error, 0), 0u) << load.error;
    }
}

TEST(InputScriptTest, LoadRefusesMissingFilesWithTheirPath) {
    test_support::TempDir dir;
    const std::string missing = (dir.path() / "none.txt").string();
    // A file that cannot be found has no line to blame, so the message holds the path alone. A
    // parse error puts the line after the path.
    EXPECT_EQ(platform::load_input_script(missing).error, missing + ": no such file");
    const std::string path = (dir.path() / "bad.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below reads it.
    std::ofstream(path) << "0 press Run\nnonsense\n";
    EXPECT_EQ(platform::load_input_script(path).error.rfind(path + ":2:", 0), 0u);
}

TEST(InputScriptTest, NamesMustBeOnesTheDevicesOrTheScenesControlsWrite) {
    TestWorld world;
    // An on-screen "Fire" button, a crouch key button and a stick with axes of its own.
    world.create("Fire").add_component<platform::TouchButton>().button_name = "Fire";
    // With is_key set, "Z" counts as a key and not as a button: "key Z" is accepted and "release
    // Z" is refused. The object's own name does not count, so "press Crouch" fails too.
    auto& crouch = world.create("Crouch").add_component<platform::TouchButton>();
    crouch.button_name = "Z";
    crouch.is_key = true;
    auto& stick = world.create("Stick").add_component<platform::TouchJoystick>();
    stick.horizontal_axis = "Steer";
    stick.vertical_axis = "Throttle";
    struct Case {
        const char* text;
        const char* error;  // "" when the names are all known
    };
    // Names match by exact case, so "run" and "c" are unknown although "Run" and "C" exist. The
    // expected lists are sorted and mix the built-in names with those from this scene's controls.
    const Case cases[] = {
        {"0 press Run\n1 release Jump\n2 key C\n3 key_up Escape\n4 axis \"Mouse Y\" 1\n", ""},
        {"0 press Fire\n1 key Z\n2 axis Steer 1\n3 axis Throttle -1\n", ""},
        {"0 press Run\n1 press run\n",
         "s.txt:2: unknown button 'run' (buttons: Brake, Fire, Jump, Left, Race, Right, Run)"},
        {"0 press Crouch\n", "s.txt:1: unknown button 'Crouch'"},
        {"0 key c\n", "s.txt:1: unknown key 'c' (keys: C, Escape, Z)"},
        {"0 key_up Space\n", "s.txt:1: unknown key 'Space'"},
        {"0 axis Horizontl 1\n",
         "s.txt:1: unknown axis 'Horizontl' (axes: Horizontal, Mouse X, Mouse Y, Steer, "
         "Throttle, Vertical)"},
        {"0 release Z\n", "s.txt:1: unknown button 'Z'"},  // a key, not a button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::InputScriptLoad load = platform::parse_input_script(c.text, "s.txt");
        // Parsing accepts unknown names, since only a scene can tell which ones exist. The refusal
        // comes from check_names.
        ASSERT_TRUE(load) << load.error;
        const std::string error = load.script->check_names(world.scene());
        // Success needs an exact comparison, because an empty prefix would match any error text.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

TEST(InputScriptTest, EventsApplyBeforeTheirFrameAndStickTouchesDriveTheStick) {
    TestWorld world;
    // The flags are shared by the whole process, so they are cleared before the replay and again
    // at its end to keep tests independent.
    platform::joystick_flags() = platform::JoystickFlags{};
    platform::GameObject& move = world.create("Move");
    platform::GameObject& stick_object = world.create("Stick", &move.transform());
    auto& stick = stick_object.add_component<platform::TouchJoystick>();
    platform::InputScriptLoad load = platform::parse_input_script(
        "0 touch move 0 1\n2 press Jump\n3 release Jump\n3 lift move\n4 touch look 1 0\n", "s.txt");
    ASSERT_TRUE(load) << load.error;
    platform::InputScript& script = *load.script;

    script.apply_due(world.engine());  // frame 0's events, before the first frame
    world.step();
    EXPECT_TRUE(stick.pressed());
    EXPECT_FLOAT_EQ(world.input().axis("Vertical"), 1.0f);
    // Script frames count from 0, so this second call stands for script frame 1 and has nothing
    // due. The press at 2 is applied by the third call, and the release and lift at 3 by the
    // fourth.
    script.apply_due(world.engine());
    world.step();  // frame 2
    EXPECT_FALSE(world.input().button("Jump"));
    script.apply_due(world.engine());
    world.step();  // frame 3: the press made before it
    // button_down, unlike button, also proves that the press is new in this frame.
    EXPECT_TRUE(world.input().button_down("Jump"));
    script.apply_due(world.engine());
    world.step();
    EXPECT_FALSE(world.input().button("Jump"));
    EXPECT_FALSE(stick.pressed());
    EXPECT_FLOAT_EQ(world.input().axis("Vertical"), 0.0f);
    // No look stick in this scene: the axes and the action flag are written directly.
    script.apply_due(world.engine());
    world.step();
    EXPECT_FLOAT_EQ(world.input().axis("Mouse X"), 1.0f);
    EXPECT_TRUE(platform::joystick_flags().action_joystick_touch);
    // The look touch was the last event, so nothing is left to apply.
    EXPECT_TRUE(script.finished());
    platform::joystick_flags() = platform::JoystickFlags{};
}

TEST(InputScriptTest, StartAtCountsFramesFromASceneLoadedMidRun) {
    TestWorld world;
    world.step(50);
    platform::InputScriptLoad load = platform::parse_input_script("2 press Run\n", "s.txt");
    ASSERT_TRUE(load) << load.error;
    // Fifty frames have already run. Counting from here makes "2 press Run" due at the third
    // apply_due call, so the two passes of the loop must leave the button up.
    load.script->start_at(world.engine());
    for (int frame = 0; frame < 2; ++frame) {
        load.script->apply_due(world.engine());
        world.step();
        EXPECT_FALSE(world.input().button("Run")) << frame;
    }
    load.script->apply_due(world.engine());
    world.step();
    EXPECT_TRUE(world.input().button("Run"));
}

}  // namespace
