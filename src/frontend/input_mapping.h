#pragma once
// Desktop devices as the phone's touch controls. Keyboard: WASD or arrows hold the move stick; IJKL, or
// a left-button mouse drag that starts off the UI, hold the action stick and look; Space "Jump", Shift
// "Run", C the crouch key, Esc the "Escape" key; R/F/Q/E the driving buttons "Race"/"Brake"/"Left"/
// "Right". The mouse is one finger on the UI (id 0); touch fingers get ids from 1. A game controller:
// left stick move, right stick look, right trigger holds the action stick, A jump, X run, B crouch,
// Start Escape, the d-pad the driving buttons. Events write at once; sticks, look and the keyboard's
// axes are written by apply(), once per frame before the engine's frame. Pure: no window needed.

#include <array>
#include <cstdint>

#include "frontend/input_writer.h"
#include "platform/math/types.h"

namespace frontend {

enum class Key { w, a, s, d, up, down, left, right, i, j, k, l, space, shift, c, escape, race, brake, steer_left, steer_right, count };
enum class PadButton { a, b, x, y, start, dpad_up, dpad_down, dpad_left, dpad_right, count };
enum class PadAxis { left_x, left_y, right_x, right_y, right_trigger, count };  // sticks +Y up, trigger 0..1

struct InputSettings {
    float look_sensitivity = 1.0f;  // mouse: 1 = full look deflection for 50 pixels of drag in a frame
    bool invert_y = false;
    float touch_scale = 1.0f;  // on-screen controls' size factor (read by the HUD layout)
};

class InputMapper {
public:
    explicit InputMapper(InputWriter& writer, InputSettings settings = {}) : writer_(writer), settings_(settings) {}

    void key(Key key, bool down);
    // Positions in screen pixels, bottom-left origin (the caller flips the window's y).
    void mouse_button(bool down, platform::Vec2 position);
    void mouse_motion(platform::Vec2 position, platform::Vec2 delta);
    void finger(std::int64_t finger_id, int phase, platform::Vec2 position);  // phase: 0 down, 1 move, 2 up
    void pad_axis(PadAxis axis, float value);
    void pad_button(PadButton button, bool down);
    // Focus lost or minimised: everything held is let go, fingers cancelled (no clicks).
    void release_everything();

    void apply();

    const InputSettings& settings() const { return settings_; }
    void set_settings(const InputSettings& settings) { settings_ = settings; }

private:
    bool held(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    float pad(PadAxis a) const { return pad_axes_[static_cast<std::size_t>(a)]; }
    int finger_slot(std::int64_t finger_id, bool allocate);

    InputWriter& writer_;
    InputSettings settings_;
    std::array<bool, static_cast<std::size_t>(Key::count)> keys_{};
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
