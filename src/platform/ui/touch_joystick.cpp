/*
 * Turns one finger's position into two axis values, and lets a device hold the stick as well.
 * pointer_ is the captured finger or -1, and device_held_ is kept apart from it because both can
 * hold at once. A down fixes the centre and scale that track() uses for later drags, and axis
 * values go out through write_axes().
 */
#include "platform/ui/touch_joystick.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {

void TouchJoystick::on_pointer_down(const PointerEvent& event) {
    if (pointer_ >= 0) return;  // a second finger on a held stick is ignored
    pointer_ = event.id;
    // The centre is fixed at the press, so a layout change mid-drag does not jerk the stick.
    centre_ = screen_rect_of(game_object()).center();
    const Canvas* canvas = get_component_in_parent<Canvas>();
    // A canvas scale of 1.5 and a touch controls scale of 1.2 give 1.8, so a radius of 80 means
    // 144 pixels of travel.
    scale_ = canvas ? canvas->scale_factor() : 1.0f;
    if (const UiSystem* ui = engine().find_system<UiSystem>()) scale_ *= ui->touch_controls_scale();
    track(event.position);
}

void TouchJoystick::on_pointer_drag(const PointerEvent& event) {
    if (event.id == pointer_) track(event.position);
}

void TouchJoystick::on_pointer_up(const PointerEvent& event, bool) {
    if (event.id == pointer_) release();
}

void TouchJoystick::on_pointer_cancel(int id) {
    if (id == pointer_) release();
}

void TouchJoystick::on_disable() {
    if (pointer_ < 0 && !device_held_) return;
    // Cleared before release(), which writes zeros only when no device holds the stick;
    // sync_flags() comes last so that it sees pressed() false.
    device_held_ = false;
    release();
    sync_flags(joystick_flags());
}

void TouchJoystick::track(Vec2 position) {
    const float travel = radius * scale_;
    Vec2 v = travel > 0.0f ? (position - centre_) / travel : Vec2(0.0f);
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) v = Vec2(0.0f);
    const float length = glm::length(v);
    if (length > 1.0f) v /= length;
    // A cut without rescaling: with dead_zone 0.2, a length of 0.19 reads as 0 and 0.21 stays
    // 0.21.
    if (length < dead_zone) v = Vec2(0.0f);
    write_axes(v);
}

void TouchJoystick::write_axes(Vec2 v) {
    value_ = v;
    Input& in = input();
    in.set_axis(horizontal_axis, v.x);
    in.set_axis(vertical_axis, v.y);
}

void TouchJoystick::release() {
    pointer_ = -1;
    if (!device_held_) write_axes(Vec2(0.0f));
}

void TouchJoystick::hold_from_device(Vec2 value) {
    if (!is_active_and_enabled()) return;
    device_held_ = true;
    // The device hold is noted even under a finger, so the stick stays pressed when that finger
    // lifts.
    if (pointer_ >= 0) return;
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = Vec2(0.0f);
    const float length = glm::length(value);
    write_axes(length > 1.0f ? value / length : value);
}

void TouchJoystick::release_from_device() {
    if (!device_held_) return;
    device_held_ = false;
    if (pointer_ < 0) write_axes(Vec2(0.0f));
}

void TouchJoystick::sync_flags(JoystickFlags& flags) const {
    const Transform* parent = transform().parent();
    if (!parent) return;
    const std::string& name = parent->game_object().name();
    const bool has_move = name.find("Move") != std::string::npos;
    const bool has_rotate = name.find("Rotate") != std::string::npos;
    if (pressed()) {
        // Setting needs the exact name, while clearing below accepts a name that contains it.
        if (name == "Move") {
            flags.move_joystick_touch = true;
        } else if (has_rotate) {
            flags.action_joystick_touch = true;
        }
    } else {
        if (has_move && flags.move_joystick_touch) flags.move_joystick_touch = false;
        if (has_rotate && flags.action_joystick_touch) flags.action_joystick_touch = false;
    }
}

}  // namespace platform
