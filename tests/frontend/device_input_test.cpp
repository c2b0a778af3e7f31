// The devices as the window sees them (SDL events) through the routing and the mapping, into the
// game's input layer, the on-screen controls and the two joystick flags.

#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frontend/device_events.h"
#include "frontend/input_mapping.h"
#include "platform/core/application.h"
#include "platform/input_script/control_names.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "test_world.h"

namespace {

using frontend::DeviceEventRouter;
using frontend::DisplayGeometry;
using platform::GameObject;
using platform::Vec2;

// The UI size in pixels. finger() divides by these to get SDL's 0 to 1 range, and the mouse
// helpers flip y against the height, so they must agree with the screen size set in the
// constructor and with the display geometry below.
constexpr float k_width = 1280.0f, k_height = 720.0f;
// The touch layout of the HUD: sticks 220 px wide with 80 px of travel, centres at (170, 170) and
// (1110, 170); Run and Jump buttons of 100 px centred at (900, 130) and (900, 250).
const Vec2 k_move_centre(170.0f, 170.0f), k_look_centre(1110.0f, 170.0f);
const Vec2 k_run_centre(900.0f, 130.0f), k_jump_centre(900.0f, 250.0f);

// Each test sends hand-made SDL events, runs frame() and then reads the axes, buttons and flags.
// The events pass through the router, the mapper and the writer before they reach the world's
// input layer, so a failing check can point at any of those steps.
class DeviceInput : public ::testing::Test {
protected:
    DeviceInput()
        : ui(world.engine()),
          writer(world.engine(), ui),
          mapper(writer),
          router(mapper, frontend::default_key_bindings()) {
        // Set before the first step, because the layout made in that step depends on the screen
        // size.
        platform::set_screen_size(1280, 720);
        GameObject& canvas = world.create("Canvas");
        canvas.add_component<platform::Canvas>();
        move = &stick(canvas, "Move", k_move_centre);
        look = &stick(canvas, "Rotate Camera", k_look_centre);
        // The look stick is pointed at the mouse axes. The move stick keeps its default axes,
        // which the tests read as Horizontal and Vertical.
        look->horizontal_axis = "Mouse X";
        look->vertical_axis = "Mouse Y";
        button(canvas, "Run", k_run_centre);
        button(canvas, "Jump", k_jump_centre);
        // The flags are shared by the whole process rather than owned by the world, so a new world
        // alone does not clear what an earlier test left set.
        platform::joystick_flags() = {};
        world.step();  // lays the UI out, so the mouse knows what lies under it
    }
    // Clears the shared flags again, so a test that ends with a stick still held leaves nothing
    // for tests outside this fixture.
    ~DeviceInput() override { platform::joystick_flags() = {}; }

    // The name goes on the 220 px parent, placed from the bottom-left corner, and the stick itself
    // is a child stretched over it. The returned component belongs to the world and must not be
    // used after the world is gone.
    platform::TouchJoystick& stick(GameObject& canvas, const char* parent_name, Vec2 centre) {
        GameObject& parent = world.create(parent_name, &canvas.transform());
        parent.add_component<platform::UiRect>().place({0, 0}, centre, {220, 220});
        GameObject& o = world.create("Joystick", &parent.transform());
        o.add_component<platform::UiRect>().stretch();
        return o.add_component<platform::TouchJoystick>();
    }
    // The object's name is also the virtual button's name, so the "Run" passed here is the one
    // that button("Run") reads later.
    void button(GameObject& canvas, const char* name, Vec2 centre) {
        GameObject& o = world.create(name, &canvas.transform());
        o.add_component<platform::UiRect>().place({0, 0}, centre, {100, 100});
        o.add_component<platform::TouchButton>().button_name = name;
    }

    // One displayed frame: the mapping writes its sticks, then the engine runs.
    void frame() {
        // The mapping goes first, so the step that follows already sees this frame's stick values.
        mapper.apply();
        world.step();
    }
    // The geometry is handed over with every event, so a test may change display at any point and
    // the next event uses the new one.
    void send(const SDL_Event& e) { router.route(e, display); }
    // Takes UI pixels counted from the bottom-left. The point (210, 170), for example, becomes x =
    // 210 / 1280 = 0.164 and y = 1 - 170 / 720 = 0.764.
    void finger(Uint32 type, SDL_FingerID id, Vec2 ui_pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = ui_pixels.x / k_width;
        e.tfinger.y = 1.0f - ui_pixels.y / k_height;  // SDL's fingers are top-left based
        send(e);
    }
    // The key is named by its scancode, the physical position on the keyboard, and not by the
    // character it types.
    void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        send(e);
    }
    // Mouse positions are whole window units from the top-left, so the Run button at (900, 130) is
    // sent as (900, 590). The device id matters too: SDL_TOUCH_MOUSEID marks a click that SDL made
    // from a touch.
    void mouse_button(bool down, Vec2 ui_pixels, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(ui_pixels.x);
        e.button.y = static_cast<Sint32>(k_height - ui_pixels.y);
        send(e);
    }
    // The position and the relative movement are separate fields, and nothing here derives one
    // from the other, so the caller must keep them in step. The position counts y upwards, while
    // dy is passed on in SDL's sense, where down is positive.
    void mouse_motion(Vec2 ui_pixels, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(ui_pixels.x);
        e.motion.y = static_cast<Sint32>(k_height - ui_pixels.y);
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        send(e);
    }
    // The value is SDL's raw range: -32768 to 32767 for a stick and 0 to 32767 for a trigger.
    void pad_axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        send(e);
    }
    void pad_button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        send(e);
    }
    float axis(const char* name) { return world.input().axis(name); }
    bool move_flag() const { return platform::joystick_flags().move_joystick_touch; }
    bool action_flag() const { return platform::joystick_flags().action_joystick_touch; }

    // Members are built from top to bottom and destroyed in reverse. The UI needs the engine, the
    // writer needs both, the mapper needs the writer and the router needs the mapper, so this
    // order must stay as it is.
    test_support::TestWorld world;
    platform::UiSystem ui;
    frontend::EngineInputWriter writer;
    frontend::InputMapper mapper;
    DeviceEventRouter router;
    // Window size in points, then drawn size in pixels. They are equal here, so mouse positions
    // pass through unscaled.
    DisplayGeometry display{1280, 720, 1280, 720};
    // Not owned. The constructor points both at components that live in the world.
    platform::TouchJoystick* move = nullptr;
    platform::TouchJoystick* look = nullptr;
};

TEST_F(DeviceInput, TwoFingersHoldBothSticksAtOnceAndADragOffTheStickKeepsTracking) {
    // The ids are large and not consecutive, so this also fails if a finger id is used as an
    // index. With 80 px of travel, 40 px gives 0.5 and -80 px gives -1.
    finger(SDL_FINGERDOWN, 7001, k_move_centre + Vec2(40.0f, 0.0f));   // half right
    finger(SDL_FINGERDOWN, 9002, k_look_centre + Vec2(0.0f, -80.0f));  // full down
    frame();
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(axis("Mouse Y"), -1.0f);
    EXPECT_TRUE(move_flag());
    EXPECT_TRUE(action_flag());

    // The move finger slides far off the top of its stick: still this stick's finger.
    finger(SDL_FINGERMOTION, 7001, k_move_centre + Vec2(0.0f, 400.0f));
    frame();
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    // The finger is 400 px up, five times the travel, and the stick still reads 1 because the
    // deflection is clamped.
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    EXPECT_TRUE(move->pressed());
    EXPECT_FALSE(world.input().button("Jump"));
    EXPECT_TRUE(move_flag());

    // Lifting it (off the stick) lets go of that stick only.
    finger(SDL_FINGERUP, 7001, k_move_centre + Vec2(0.0f, 400.0f));
    frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_FALSE(move_flag());
    EXPECT_TRUE(action_flag());
    EXPECT_FLOAT_EQ(axis("Mouse Y"), -1.0f);
    finger(SDL_FINGERUP, 9002, k_look_centre);
    frame();
    EXPECT_FLOAT_EQ(axis("Mouse Y"), 0.0f);
    EXPECT_FALSE(action_flag());
}

TEST_F(DeviceInput, TheMouseIsOneFingerAndTouchMadeMouseEventsAreIgnored) {
    mouse_button(true, k_run_centre);
    frame();
    EXPECT_TRUE(world.input().button("Run"));
    // A second finger on a stick while the mouse holds Run.
    finger(SDL_FINGERDOWN, 1, k_move_centre + Vec2(-80.0f, 0.0f));
    frame();
    // 80 px to the left is the full travel, hence -1. The mouse and finger 1 count as different
    // pointers, so neither takes over or ends the other's press.
    EXPECT_FLOAT_EQ(axis("Horizontal"), -1.0f);
    EXPECT_TRUE(world.input().button("Run"));
    mouse_button(false, k_run_centre);
    frame();
    EXPECT_FALSE(world.input().button("Run"));

    // The copy SDL makes of a touch as a mouse click must not press Jump a second time.
    mouse_button(true, k_jump_centre, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(world.input().button("Jump"));
}

TEST_F(DeviceInput, AMouseDragOffTheControlsHoldsTheActionStickAndLooks) {
    // This point is clear of every control: the sticks span x 60 to 280 and 1000 to 1220, and the
    // buttons 850 to 950.
    const Vec2 middle(640.0f, 400.0f);
    mouse_button(true, middle);
    mouse_motion(middle + Vec2(25.0f, 0.0f), 25, 0);  // half of a full deflection to the right
    frame();
    EXPECT_TRUE(action_flag());
    EXPECT_FALSE(move_flag());
    // The look value comes from the movement within the frame, not from the distance to the press.
    // 25 px gives 0.5, so 50 px in one frame would be full deflection.
    EXPECT_FLOAT_EQ(axis("Mouse X"), 0.5f);
    // Holding still keeps the action held but stops looking.
    frame();
    EXPECT_TRUE(action_flag());
    EXPECT_FLOAT_EQ(axis("Mouse X"), 0.0f);
    mouse_button(false, middle);
    frame();
    EXPECT_FALSE(action_flag());
}

TEST_F(DeviceInput, KeyboardKeysMapToSticksButtonsAndKeys) {
    // A null axis, button or game_key skips that check. The two flags are compared in every row,
    // so a key that wrongly raises a flag is caught even where the row is about a button.
    struct Case {
        const char* what;
        SDL_Scancode key;
        const char* axis;  // null: none
        float axis_value;
        const char* button;    // virtual button held, or null
        const char* game_key;  // key held, or null
        bool move, action;
    };
    // The rows share one fixture, so each must leave nothing held for the next. Virtual buttons
    // and plain game keys are separate columns because the game reads them through different
    // calls.
    const Case cases[] = {
        {"W moves forward", SDL_SCANCODE_W, "Vertical", 1.0f, nullptr, nullptr, true, false},
        {"the down arrow moves back", SDL_SCANCODE_DOWN, "Vertical", -1.0f, nullptr, nullptr, true, false},
        {"A moves left", SDL_SCANCODE_A, "Horizontal", -1.0f, nullptr, nullptr, true, false},
        {"L looks right with the action held", SDL_SCANCODE_L, "Mouse X", 1.0f, nullptr, nullptr, false,
         true},
        {"I looks up with the action held", SDL_SCANCODE_I, "Mouse Y", 1.0f, nullptr, nullptr, false, true},
        {"Space is Jump", SDL_SCANCODE_SPACE, nullptr, 0.0f, "Jump", nullptr, false, false},
        {"Shift is Run", SDL_SCANCODE_LSHIFT, nullptr, 0.0f, "Run", nullptr, false, false},
        {"C is the crouch key", SDL_SCANCODE_C, nullptr, 0.0f, nullptr, "C", false, false},
        {"Escape is the pause key", SDL_SCANCODE_ESCAPE, nullptr, 0.0f, nullptr, "Escape", false, false},
        {"R is Race", SDL_SCANCODE_R, nullptr, 0.0f, "Race", nullptr, false, false},
        {"F is Brake", SDL_SCANCODE_F, nullptr, 0.0f, "Brake", nullptr, false, false},
        {"Q is Left", SDL_SCANCODE_Q, nullptr, 0.0f, "Left", nullptr, false, false},
        {"E is Right", SDL_SCANCODE_E, nullptr, 0.0f, "Right", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(c.key, true);
        key(c.key, true, true);  // auto-repeat changes nothing
        frame();
        if (c.axis) {
            EXPECT_FLOAT_EQ(axis(c.axis), c.axis_value);
        }
        if (c.button) {
            EXPECT_TRUE(world.input().button(c.button));
        }
        if (c.game_key) {
            EXPECT_TRUE(world.input().key(c.game_key));
        }
        EXPECT_EQ(move_flag(), c.move);
        EXPECT_EQ(action_flag(), c.action);
        // One release has to undo both the press and the repeat. If the repeat had counted as a
        // second press, the action would still be held in the checks below.
        key(c.key, false);
        frame();
        if (c.axis) {
            EXPECT_FLOAT_EQ(axis(c.axis), 0.0f);
        }
        if (c.button) {
            EXPECT_FALSE(world.input().button(c.button));
        }
        if (c.game_key) {
            EXPECT_FALSE(world.input().key(c.game_key));
        }
        EXPECT_FALSE(move_flag());
        EXPECT_FALSE(action_flag());
    }
}

TEST_F(DeviceInput, TwoKeysOnOneActionHoldItUntilBothAreUp) {
    // The number of keys holding the action goes 1, 2, 1 before the frame runs, so it is still
    // held. A plain on/off state would have been cleared by releasing W.
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_UP, true);
    key(SDL_SCANCODE_W, false);
    frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    EXPECT_TRUE(move_flag());
    key(SDL_SCANCODE_UP, false);
    frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_FALSE(move_flag());
}

TEST_F(DeviceInput, AControllerDrivesTheSticksAndSharesButtonsWithTheKeyboard) {
    // SDL counts stick y downwards, so the sign is flipped on the way in, and -32767 comes out as
    // exactly 1.
    pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up: the game's +Y
    frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    EXPECT_TRUE(move_flag());
    // 3000 of 32767 is about 9 % of the range. It must read as exactly 0 and also drop the flag,
    // or a worn stick would count as a touch that never ends.
    pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 3000);  // resting off centre, inside the dead zone
    frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
    EXPECT_FALSE(move_flag());

    pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frame();
    // The trigger holds the action flag and the right stick writes the look axis. They are set
    // together here, then let go one at a time to show that neither depends on the other.
    EXPECT_TRUE(action_flag());
    EXPECT_FLOAT_EQ(axis("Mouse X"), 1.0f);
    pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    frame();
    EXPECT_FALSE(action_flag());
    EXPECT_FLOAT_EQ(axis("Mouse X"), 1.0f);  // the right stick alone still turns the camera
    pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frame();
    EXPECT_FLOAT_EQ(axis("Mouse X"), 0.0f);

    // Run held by both Shift and the pad's X: letting go of one keeps it held.
    key(SDL_SCANCODE_LSHIFT, true);
    pad_button(SDL_CONTROLLER_BUTTON_X, true);
    pad_button(SDL_CONTROLLER_BUTTON_X, false);
    frame();
    EXPECT_TRUE(world.input().button("Run"));
    key(SDL_SCANCODE_LSHIFT, false);
    frame();
    EXPECT_FALSE(world.input().button("Run"));
}

TEST_F(DeviceInput, LosingFocusLetsGoOfEverythingHeld) {
    // One hold from each route: a finger on a stick, a key that holds a stick and a key that holds
    // a button.
    finger(SDL_FINGERDOWN, 5, k_move_centre + Vec2(80.0f, 0.0f));
    key(SDL_SCANCODE_L, true);
    key(SDL_SCANCODE_LSHIFT, true);
    frame();
    // Without these, the checks after the release would pass even if nothing had been held in the
    // first place.
    ASSERT_TRUE(move_flag());
    ASSERT_TRUE(action_flag());
    // Held state lives in two places: the router knows which keys are down, and the mapper knows
    // what it has pressed. Both have to be cleared.
    router.forget_held_keys();
    mapper.release_everything();
    frame();
    EXPECT_FALSE(move_flag());
    EXPECT_FALSE(action_flag());
    EXPECT_FALSE(world.input().button("Run"));
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    // The key comes up while the window is away: no stuck count when it is pressed again.
    key(SDL_SCANCODE_L, false);
    // The late release arrived when the count was already 0. Had it gone to -1, this press would
    // only bring it back to 0 and the action would not be held.
    key(SDL_SCANCODE_L, true);
    frame();
    EXPECT_TRUE(action_flag());
    key(SDL_SCANCODE_L, false);
    frame();
    EXPECT_FALSE(action_flag());
}

TEST_F(DeviceInput, RebindingMovesAnActionToAnotherKey) {
    frontend::KeyBindings bindings = frontend::default_key_bindings();
    // Assigning replaces the keys bound to jump instead of adding one, which is why Space stops
    // working below. The other actions keep their defaults.
    bindings.of(frontend::KeyAction::jump) = {"Return"};
    router.set_bindings(bindings);
    key(SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_FALSE(world.input().button("Jump"));
    key(SDL_SCANCODE_RETURN, true);
    frame();
    EXPECT_TRUE(world.input().button("Jump"));
}

TEST_F(DeviceInput, HighDpiWindowPointsScaleToDrawnPixels) {
    // A window of 640x360 points drawn at 1280x720 pixels: the mouse at point (450, 295) is pixel
    // (900, 130) from the bottom, the Run button.
    display = DisplayGeometry{640, 360, 1280, 720};
    // Filled in by hand because mouse_button() assumes that points equal pixels. Here 450 x 2 =
    // 900 and 295 x 2 = 590, and 720 - 590 = 130 from the bottom.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 450;
    e.button.y = 295;
    send(e);
    frame();
    EXPECT_TRUE(world.input().button("Run"));
}

}  // namespace

namespace {

// Keeps the names the mapping presses, so they can be held against what input scripts accept.
class PressedNames final : public frontend::InputWriter {
public:
    // Only names are kept, in the order written and with duplicates. Values, releases, pointers
    // and sticks are dropped, since they carry no name to check.
    std::vector<std::string> buttons, keys, axes;
    void set_axis(std::string_view n, float) override { axes.emplace_back(n); }
    void press(std::string_view n) override { buttons.emplace_back(n); }
    void release(std::string_view) override {}
    void press_key(std::string_view n) override { keys.emplace_back(n); }
    void release_key(std::string_view) override {}
    void pointer_down(int, Vec2) override {}
    void pointer_move(int, Vec2) override {}
    void pointer_up(int, Vec2) override {}
    void cancel_pointers() override {}
    void hold_stick(frontend::StickRole, Vec2) override {}
    void release_stick(frontend::StickRole) override {}
    bool over_ui(Vec2) const override { return false; }
};

// The size is a template parameter so that one helper serves name lists of different lengths.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(DeviceMapping, EveryControlTheDevicesWriteIsOneAnInputScriptMayName) {
    PressedNames names;
    frontend::InputMapper mapper(names);
    // Presses every action by casting its index, which relies on the enum running from 0 without
    // gaps. A new action is covered as soon as the count includes it.
    for (std::size_t a = 0; a < frontend::k_key_action_count; ++a)
        mapper.keyboard(static_cast<frontend::KeyAction>(a), true);
    mapper.pad_axis(frontend::PadAxis::right_x, 1.0f);
    // A held look key holds the action stick, and hold_stick() records nothing in this class. With
    // all four up, the right stick is left to write its axes by name.
    mapper.keyboard(frontend::KeyAction::look_left, false);
    mapper.keyboard(frontend::KeyAction::look_right, false);
    mapper.keyboard(frontend::KeyAction::look_up, false);
    mapper.keyboard(frontend::KeyAction::look_down, false);
    mapper.apply();  // the right stick alone writes the look axes
    // An empty list would pass the loops below without a single name being checked.
    EXPECT_FALSE(names.buttons.empty());
    EXPECT_FALSE(names.keys.empty());
    EXPECT_FALSE(names.axes.empty());
    for (const std::string& name : names.buttons)
        EXPECT_TRUE(listed(platform::k_standard_buttons, name)) << name;
    for (const std::string& name : names.keys)
        EXPECT_TRUE(listed(platform::k_standard_keys, name)) << name;
    for (const std::string& name : names.axes)
        EXPECT_TRUE(listed(platform::k_standard_axes, name)) << name;
}

}  // namespace
