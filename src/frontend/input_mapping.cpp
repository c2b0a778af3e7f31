/*
 * Merges keyboard, pad, mouse and touch input into writes on one InputWriter. Buttons pass through
 * set_holder(), which records who holds each action and writes only when the first holder arrives
 * or the last one leaves. Fingers, and mouse presses that land on the UI, are passed on at once as
 * pointers. Pad axes, mouse drags and the held move and look keys are only stored until apply()
 * turns them into stick and axis writes. apply() also remembers what it wrote last, so that it
 * knows when a stick has to be let go.
 */
#include "frontend/input_mapping.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

using platform::Vec2;

constexpr float k_stick_dead_zone = 0.2f;  // worn controller sticks rest well off centre
constexpr float k_mouse_full_deflection_px = 50.0f;

struct Binding {
    const char* name;
    // Chooses press_key() and release_key() over press() and release() in set_holder().
    bool is_key;
};

// The named control an action holds; null for the move and look actions (they are sticks).
const Binding* binding_for(KeyAction action) {
    static const Binding jump{"Jump", false}, run{"Run", false}, crouch{"C", true}, pause{"Escape", true},
        race{"Race", false}, brake{"Brake", false}, left{"Left", false}, right{"Right", false};
    switch (action) {
        case KeyAction::jump:
            return &jump;
        case KeyAction::run:
            return &run;
        case KeyAction::crouch:
            return &crouch;
        case KeyAction::pause:
            return &pause;
        case KeyAction::race:
            return &race;
        case KeyAction::brake:
            return &brake;
        case KeyAction::steer_left:
            return &left;
        case KeyAction::steer_right:
            return &right;
        default:
            return nullptr;
    }
}

bool action_for(PadButton button, KeyAction& action) {
    switch (button) {
        case PadButton::a:
            action = KeyAction::jump;
            return true;
        case PadButton::x:
            action = KeyAction::run;
            return true;
        case PadButton::b:
            action = KeyAction::crouch;
            return true;
        case PadButton::start:
            action = KeyAction::pause;
            return true;
        case PadButton::dpad_up:
            action = KeyAction::race;
            return true;
        case PadButton::dpad_down:
            action = KeyAction::brake;
            return true;
        case PadButton::dpad_left:
            action = KeyAction::steer_left;
            return true;
        case PadButton::dpad_right:
            action = KeyAction::steer_right;
            return true;
        default:
            return false;
    }
}

// Inside the dead zone the result is exactly zero, which apply() relies on to tell an idle stick.
// Outside it nothing is rescaled: (0.3, 0) stays (0.3, 0). Longer vectors, such as (1, 1), are
// brought to length 1. The negated test also sends NaN to zero.
Vec2 dead_zoned(Vec2 v) {
    const float length = glm::length(v);
    if (!(length > k_stick_dead_zone)) return Vec2(0.0f);
    return length > 1.0f ? v / length : v;
}

}  // namespace

// Each device has one bit. With jump held by both, holders is 3; letting go of the key leaves 2,
// so nothing is written until the pad button comes up too.
void InputMapper::set_holder(KeyAction action, Holder holder, bool on) {
    if (action == KeyAction::count) return;
    unsigned char& holders = holders_[static_cast<std::size_t>(action)];
    const bool was = holders != 0;
    holders =
        on ? static_cast<unsigned char>(holders | holder) : static_cast<unsigned char>(holders & ~holder);
    const bool now = holders != 0;
    if (was == now) return;  // key repeat, or the other device still holds it
    // Move and look actions have no named control: just their bit changes here, and apply() reads
    // it through held().
    if (const Binding* b = binding_for(action)) {
        if (b->is_key) {
            now ? writer_.press_key(b->name) : writer_.release_key(b->name);
        } else {
            now ? writer_.press(b->name) : writer_.release(b->name);
        }
    }
}

void InputMapper::keyboard(KeyAction action, bool held) {
    set_holder(action, by_keyboard, held);
}

void InputMapper::pad_button(PadButton button, bool down) {
    KeyAction action = KeyAction::count;
    if (!action_for(button, action)) return;
    bool& state = pad_buttons_[static_cast<std::size_t>(button)];
    if (state == down) return;
    state = down;
    set_holder(action, by_pad, down);
}

void InputMapper::pad_axis(PadAxis axis, float value) {
    if (axis == PadAxis::count) return;
    // NaN would come out of clamp unchanged, so non-finite values count as centred.
    pad_axes_[static_cast<std::size_t>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputMapper::mouse_button(bool down, Vec2 position) {
    if (down) {
        // Where the press lands decides between UI pointer and look drag until the release, even
        // if the mouse crosses the UI's edge in between.
        if (mouse_on_ui_ || mouse_looking_) return;
        if (writer_.over_ui(position)) {
            mouse_on_ui_ = true;
            writer_.pointer_down(0, position);
        } else {
            mouse_looking_ = true;
            mouse_delta_ = Vec2(0.0f);
        }
        return;
    }
    if (mouse_on_ui_) writer_.pointer_up(0, position);
    mouse_on_ui_ = false;
    mouse_looking_ = false;
}

void InputMapper::mouse_motion(Vec2 position, Vec2 delta) {
    if (mouse_on_ui_) writer_.pointer_move(0, position);
    if (mouse_looking_) mouse_delta_ += delta;
}

int InputMapper::finger_slot(std::int64_t finger_id, bool allocate) {
    for (int i = 0; i < k_fingers; ++i) {
        if (finger_used_[static_cast<std::size_t>(i)] &&
            finger_ids_[static_cast<std::size_t>(i)] == finger_id)
            return i;
    }
    if (!allocate) return -1;
    for (int i = 0; i < k_fingers; ++i) {
        if (!finger_used_[static_cast<std::size_t>(i)]) {
            finger_used_[static_cast<std::size_t>(i)] = true;
            finger_ids_[static_cast<std::size_t>(i)] = finger_id;
            return i;
        }
    }
    return -1;  // an eleventh finger is ignored
}

// Only a down takes a slot, so moves and ups of a finger that got none are dropped. Once the up is
// written the slot is free, and its pointer id can go to another finger.
void InputMapper::finger(std::int64_t finger_id, int phase, Vec2 position) {
    const int slot = finger_slot(finger_id, phase == 0);
    if (slot < 0) return;
    const int id = slot + 1;  // 0 is the mouse
    if (phase == 0) {
        writer_.pointer_down(id, position);
    } else if (phase == 1) {
        writer_.pointer_move(id, position);
    } else {
        writer_.pointer_up(id, position);
        finger_used_[static_cast<std::size_t>(slot)] = false;
    }
}

// Goes through pad_button() so that only the pad's bit is cleared; an action also held on the
// keyboard stays held. The zeroed axes reach the writer at the next apply().
void InputMapper::release_pad() {
    for (std::size_t b = 0; b < pad_buttons_.size(); ++b)
        pad_button(static_cast<PadButton>(b), false);
    pad_axes_ = {};
}

void InputMapper::release_everything() {
    for (std::size_t a = 0; a < holders_.size(); ++a) {
        set_holder(static_cast<KeyAction>(a), by_keyboard, false);
        set_holder(static_cast<KeyAction>(a), by_pad, false);
    }
    pad_axes_ = {};
    // set_holder() was called directly above, so the button states are cleared by hand; left true,
    // they would make pad_button() ignore the next press.
    pad_buttons_ = {};
    mouse_on_ui_ = mouse_looking_ = false;
    mouse_delta_ = Vec2(0.0f);
    finger_used_ = {};
    writer_.cancel_pointers();
    // Has to run last, on cleared inputs: move_held_, look_held_ and free_look_written_ still tell
    // what was written before, and this call uses them to release the sticks and zero the axes.
    apply();
}

void InputMapper::apply() {
    auto axis_keys = [&](KeyAction plus, KeyAction minus) {
        return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
    };
    // Move: the keyboard wins over the pad's left stick when both are used.
    Vec2 move(axis_keys(KeyAction::move_right, KeyAction::move_left),
              axis_keys(KeyAction::move_forward, KeyAction::move_back));
    // Opposite keys cancel to 0, and the pad's stick then counts as if no key were down.
    if (move == Vec2(0.0f)) move = dead_zoned(Vec2(pad(PadAxis::left_x), pad(PadAxis::left_y)));
    // Forward and right give (1, 1), length 1.41, which becomes about (0.71, 0.71), so a diagonal
    // pushes the stick no further than one key.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    if (move != Vec2(0.0f)) {
        writer_.hold_stick(StickRole::move, move);
        move_held_ = true;
    } else if (move_held_) {
        writer_.release_stick(StickRole::move);
        move_held_ = false;
    }

    // Look: mouse drag, IJKL, or the right stick; the action is held by a drag, IJKL or the trigger.
    const float y_sign = settings_.invert_y ? -1.0f : 1.0f;
    const Vec2 keys_look(axis_keys(KeyAction::look_right, KeyAction::look_left),
                         axis_keys(KeyAction::look_up, KeyAction::look_down));
    const Vec2 pad_look = dead_zoned(Vec2(pad(PadAxis::right_x), pad(PadAxis::right_y)));
    Vec2 look = keys_look;
    // At sensitivity 1, a drag of 25 pixels to the right since the last apply() adds 25 / 50 =
    // 0.5; the sum with the keys is cut to -1..1 below.
    if (mouse_looking_) {
        // Window y grows downwards: dragging up looks up.
        look +=
            Vec2(mouse_delta_.x, -mouse_delta_.y) * (settings_.look_sensitivity / k_mouse_full_deflection_px);
    }
    if (look == Vec2(0.0f)) look = pad_look;
    look.y *= y_sign;
    look = glm::clamp(look, Vec2(-1.0f), Vec2(1.0f));
    mouse_delta_ = Vec2(0.0f);
    // A drag holds the action even while the mouse rests, as does the trigger past half with the
    // right stick centred.
    const bool action = mouse_looking_ || keys_look != Vec2(0.0f) || pad(PadAxis::right_trigger) > 0.5f;
    if (action) {
        writer_.hold_stick(StickRole::look, look);
        look_held_ = true;
        free_look_written_ = false;
        return;
    }
    if (look_held_) {
        writer_.release_stick(StickRole::look);
        look_held_ = false;
    }
    // The right stick alone turns the camera without the action (no aiming).
    if (pad_look != Vec2(0.0f)) {
        writer_.set_axis("Mouse X", look.x);
        writer_.set_axis("Mouse Y", look.y);
        free_look_written_ = true;
    } else if (free_look_written_) {
        // Written once when the stick recentres; later frames leave the axes alone.
        writer_.set_axis("Mouse X", 0.0f);
        writer_.set_axis("Mouse Y", 0.0f);
        free_look_written_ = false;
    }
}

}  // namespace frontend
