#pragma once
// Desktop devices as the phone's touch controls. Keyboard (by action, see key_bindings.h): the move
// keys hold the move stick; the look keys, or a left-button mouse drag that starts off the UI, hold the
// action stick and look; jump "Jump", run "Run", crouch the key "C", pause the key "Escape"; the driving
// buttons "Race", "Brake", "Left", "Right". The mouse is one finger on the UI (id 0); touch fingers get
// ids from 1. A game controller: left stick move, right stick look, right trigger holds the action
// stick, A jump, X run, B crouch, Start pause, the d-pad the driving buttons. Buttons and keys write at
// once; sticks, look and the keyboard's axes are written by apply(), once per frame before the
// engine's frame. Pure: no window needed.

#include <array>
#include <cstdint>

#include "frontend/input_writer.h"
#include "frontend/key_bindings.h"
#include "platform/math/types.h"

namespace frontend {

enum class PadButton { a, b, x, y, start, dpad_up, dpad_down, dpad_left, dpad_right, count };
enum class PadAxis { left_x, left_y, right_x, right_y, right_trigger, count };  // sticks +Y up, trigger 0..1

struct InputSettings {
    float look_sensitivity = 1.0f;  // mouse: 1 = full look deflection for 50 pixels of drag in a frame
    bool invert_y = false;
    float touch_scale = 1.0f;  // on-screen controls' size factor (handed to the UI system)
    friend bool operator==(const InputSettings&, const InputSettings&) = default;
};

class InputMapper {
public:
    explicit InputMapper(InputWriter& writer, InputSettings settings = {})
        : writer_(writer), settings_(settings) {}

    // Whether any keyboard key bound to `action` is down (the router counts the keys).
    void keyboard(KeyAction action, bool held);
    // Positions in screen pixels, bottom-left origin (the caller flips the window's y).
    void mouse_button(bool down, platform::Vec2 position);
    void mouse_motion(platform::Vec2 position, platform::Vec2 delta);
    void finger(std::int64_t finger_id, int phase, platform::Vec2 position);  // phase: 0 down, 1 move, 2 up
    void pad_axis(PadAxis axis, float value);
    void pad_button(PadButton button, bool down);
    // The controller was unplugged: its sticks centre and its buttons come up.
    void release_pad();
    // Focus lost or minimised: everything held is let go, fingers cancelled (no clicks).
    void release_everything();

    void apply();

    const InputSettings& settings() const { return settings_; }
    void set_settings(const InputSettings& settings) { settings_ = settings; }

private:
    enum Holder : unsigned char { by_keyboard = 1, by_pad = 2 };
    bool held(KeyAction a) const { return holders_[static_cast<std::size_t>(a)] != 0; }
    void set_holder(KeyAction a, Holder holder, bool on);
    float pad(PadAxis a) const { return pad_axes_[static_cast<std::size_t>(a)]; }
    int finger_slot(std::int64_t finger_id, bool allocate);

    InputWriter& writer_;
    InputSettings settings_;
    std::array<unsigned char, k_key_action_count> holders_{};
    std::array<float, static_cast<std::size_t>(PadAxis::count)> pad_axes_{};
    std::array<bool, static_cast<std::size_t>(PadButton::count)> pad_buttons_{};
    bool mouse_on_ui_ = false;
    bool mouse_looking_ = false;
    platform::Vec2 mouse_delta_{0.0f};
    bool move_held_ = false;
    bool look_held_ = false;
    bool free_look_written_ = false;
    static constexpr int k_fingers = 10;
    std::array<std::int64_t, k_fingers> finger_ids_{};
    std::array<bool, k_fingers> finger_used_{};
};

}  // namespace frontend
