// Input scripts press on-screen buttons as a person does: a tap at a spot of the 1280x720 layout, or a
// click on a button named by its object path, on whatever screen size the run has.

#include <gtest/gtest.h>

#include <string>

#include "../ui/ui_fixture.h"
#include "platform/input_script/input_script.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {

platform::InputScript script_of(const char* text) {
    platform::InputScriptLoad load = platform::parse_input_script(text, "s.txt");
    EXPECT_TRUE(load) << load.error;
    return load ? std::move(*load.script) : platform::InputScript();
}

// Two same-named buttons side by side (paths "Canvas/OK[0]" and "Canvas/OK[1]"), on a screen twice the
// reference size, each counting its clicks.
struct TwoButtons {
    TwoButtons() {
        left = &ui.element("OK", 100, 100, 200, 80).add_component<platform::Button>();
        right = &ui.element("OK", 600, 100, 200, 80).add_component<platform::Button>();
        left->add_click_listener([this] { ++left_clicks; });
        right->add_click_listener([this] { ++right_clicks; });
    }
    // Applies the script's due events, then steps a frame; false (with the error) when the script stops.
    bool frame(platform::InputScript& script) {
        const bool ok = script.apply_due(ui.world.engine(), writer, error);
        ui.world.step();
        return ok;
    }
    UiWorld ui{2560, 1440};
    platform::EngineInputWriter writer{ui.world.engine(), ui.ui};
    platform::Button* left = nullptr;
    platform::Button* right = nullptr;
    int left_clicks = 0, right_clicks = 0;
    std::string error;
};

TEST(InputScriptUiTest, ATapIsAFingerDownForOneFrameAtTheLayoutsSpot) {
    TwoButtons b;
    platform::InputScript script = script_of("1 tap 700 140\n");
    ASSERT_TRUE(b.frame(script));  // frame 0: nothing due
    ASSERT_TRUE(b.frame(script));  // frame 1: the finger goes down on the right button
    EXPECT_TRUE(b.right->pressed());
    EXPECT_EQ(b.right_clicks, 0);
    ASSERT_TRUE(b.frame(script));  // frame 2: it comes up over it
    EXPECT_EQ(b.right_clicks, 1);
    EXPECT_EQ(b.left_clicks, 0);
    EXPECT_TRUE(script.finished());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(b.frame(script));
    EXPECT_EQ(b.right_clicks, 1);
}

TEST(InputScriptUiTest, AClickTapsTheCentreOfTheButtonAtItsDumpPath) {
    TwoButtons b;
    platform::InputScript script =
        script_of("0 click Canvas/OK[1]\n0 click Canvas/OK[0]\n+1 click Canvas/OK[1]\n");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(b.frame(script)) << b.error;
    EXPECT_EQ(b.left_clicks, 1);
    EXPECT_EQ(b.right_clicks, 2);
}

TEST(InputScriptUiTest, AClickOnAButtonThatIsNotThereStopsTheScriptAtItsLine) {
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"Canvas/Cancel", "s.txt:2: click 'Canvas/Cancel': no such object in scene"},
        {"Canvas/OK", "s.txt:2: click 'Canvas/OK': no such object"},  // two of them: the index is needed
        {"Canvas/Hidden", "s.txt:2: click 'Canvas/Hidden': not shown"},
        {"Canvas/Label", "s.txt:2: click 'Canvas/Label': not a button"},
        {"Canvas/OK[0]", "s.txt:2: click 'Canvas/OK[0]': covered by 'Canvas/Panel'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TwoButtons b;
        b.ui.element("Hidden", 900, 100, 100, 100).add_component<platform::Button>();
        b.ui.canvas_object->transform().find("Hidden")->game_object().set_active(false);
        b.ui.element("Label", 900, 300, 100, 100);
        // A panel over the left button that takes the taps there.
        b.ui.element("Panel", 50, 50, 300, 200).add_component<platform::Image>().raycast_target = true;
        platform::InputScript script =
            script_of(("0 tap 700 140\n1 click " + std::string(c.path) + "\n1 tap 700 140\n").c_str());
        ASSERT_TRUE(b.frame(script));
        EXPECT_FALSE(b.frame(script));
        EXPECT_EQ(b.error.rfind(c.error, 0), 0u) << b.error;
        EXPECT_FALSE(script.finished());  // the tap after it never ran
        EXPECT_EQ(b.right_clicks, 1);
    }
}

}  // namespace
