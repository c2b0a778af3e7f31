/*
 * Translates SDL events into InputMapper calls and keeps the key state this needs. route() picks
 * by event type and converts the values: positions go through DisplayGeometry, pad buttons through
 * pad_button_for(), and keys through key(), which finds the action in the table built by
 * set_bindings(). That table, the per-key down flags and the per-action counts have to stay in
 * step, so they change together in set_bindings(). window_key_of() stands apart: it keeps no state
 * and never touches the mapper.
 */
#include "frontend/device_events.h"

#include <SDL.h>

#include <algorithm>

namespace frontend {
namespace {

// Buttons without a match become count, for which the mapper finds no action; it then returns
// before indexing its button array, which has no slot for count.
PadButton pad_button_for(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::b;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::x;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::y;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::dpad_right;
        default:
            return PadButton::count;
    }
}

// set_bindings() skips these keys, so a table that names F11 still gives it no game action. The
// list has to match the cases in window_key_of().
bool is_window_key(SDL_Scancode code) {
    return code == SDL_SCANCODE_F11 || code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_F2;
}

}  // namespace

WindowKey window_key_of(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowKey::none;
    switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_F11:
            return WindowKey::toggle_fullscreen;
        case SDL_SCANCODE_F1:
            return WindowKey::toggle_scene_panel;
        case SDL_SCANCODE_F2:
            return WindowKey::toggle_debug_lines;
        default:
            return WindowKey::none;
    }
}

// The header only forward-declares SDL_Event and writes the size as a plain number; the build
// stops here if it differs from SDL's.
static_assert(DeviceEventRouter::k_scancodes == SDL_NUM_SCANCODES);

// Scales points to drawable pixels, then flips y. With an 800x600 window drawn at 1600x1200, the
// point (100, 50) gives (200, 1200 - 100) = (200, 1100). A window size of zero is raised to 1 so
// the division stays defined.
platform::Vec2 DisplayGeometry::window_point_to_ui(float x, float y) const {
    const float sx = static_cast<float>(pixel_width) / static_cast<float>(std::max(window_width, 1));
    const float sy = static_cast<float>(pixel_height) / static_cast<float>(std::max(window_height, 1));
    return {x * sx, static_cast<float>(pixel_height) - y * sy};
}

// SDL gives finger positions as fractions of the window, so its size in points isn't needed:
// (0.25, 0.25) on 1600x1200 pixels gives (400, 900).
platform::Vec2 DisplayGeometry::finger_to_ui(float x, float y) const {
    return {x * static_cast<float>(pixel_width), (1.0f - y) * static_cast<float>(pixel_height)};
}

DeviceEventRouter::DeviceEventRouter(InputMapper& mapper, const KeyBindings& bindings) : mapper_(mapper) {
    set_bindings(bindings);
}

void DeviceEventRouter::set_bindings(const KeyBindings& bindings) {
    forget_held_keys();
    // KeyAction::count marks a scancode with no action. The fill has to come before the loop,
    // which takes a key only while it still carries that mark.
    action_of_.fill(KeyAction::count);
    for (std::size_t a = 0; a < k_key_action_count; ++a) {
        for (const std::string& name : bindings.keys[a]) {
            const int code = scancode_for_key_name(name);
            // The first binding wins when a (not checked) table names a key twice.
            if (code >= 0 && code < k_scancodes && !is_window_key(static_cast<SDL_Scancode>(code)) &&
                action_of_[static_cast<std::size_t>(code)] == KeyAction::count)
                action_of_[static_cast<std::size_t>(code)] = static_cast<KeyAction>(a);
        }
    }
}

// An action is released once, however many keys held it. Key-ups that arrive later find their down
// flag already false and are ignored by key().
void DeviceEventRouter::forget_held_keys() {
    for (std::size_t a = 0; a < k_key_action_count; ++a) {
        if (keys_down_[a] > 0) mapper_.keyboard(static_cast<KeyAction>(a), false);
    }
    down_.fill(false);
    keys_down_.fill(0);
}

void DeviceEventRouter::key(int scancode, bool down) {
    if (scancode < 0 || scancode >= k_scancodes) return;
    bool& state = down_[static_cast<std::size_t>(scancode)];
    if (state == down) return;  // key repeat
    state = down;
    const KeyAction action = action_of_[static_cast<std::size_t>(scancode)];
    if (action == KeyAction::count) return;
    std::uint8_t& count = keys_down_[static_cast<std::size_t>(action)];
    // W down, Up down, W up, Up up gives counts 1, 2, 1, 0, so the mapper hears true three times,
    // then false. The floor at 0 keeps the unsigned count from wrapping to 255.
    count =
        down ? static_cast<std::uint8_t>(count + 1) : static_cast<std::uint8_t>(count > 0 ? count - 1 : 0);
    // Two keys on one action (W and Up): the action is held while either is.
    mapper_.keyboard(action, count > 0);
}

void DeviceEventRouter::route(const SDL_Event& e, const DisplayGeometry& display) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse events; the finger events handle them.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                mapper_.mouse_button(e.type == SDL_MOUSEBUTTONDOWN,
                                     display.window_point_to_ui(static_cast<float>(e.button.x),
                                                                static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                mapper_.mouse_motion(
                    display.window_point_to_ui(static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y)),
                    platform::Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int phase = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2;
            mapper_.finger(static_cast<std::int64_t>(e.tfinger.fingerId), phase,
                           display.finger_to_ui(e.tfinger.x, e.tfinger.y));
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL axis values run from -32768 to 32767, so full negative comes out just beyond -1
            // and pad_axis() clamps it. Triggers start at 0 and land in 0..1.
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                // Controllers report +Y down; the game's sticks are +Y up.
                case SDL_CONTROLLER_AXIS_LEFTX:
                    mapper_.pad_axis(PadAxis::left_x, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    mapper_.pad_axis(PadAxis::left_y, -v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    mapper_.pad_axis(PadAxis::right_x, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    mapper_.pad_axis(PadAxis::right_y, -v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    mapper_.pad_axis(PadAxis::right_trigger, v);
                    break;
                default:
                    break;
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            mapper_.pad_button(pad_button_for(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        default:
            return;
    }
}

}  // namespace frontend
