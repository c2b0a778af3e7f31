/*
 * Carries scripted input into a running engine: axes, buttons and keys go to the engine's input,
 * pointers go to the UI system, and a held stick drives a touch joystick found in the scene. Each
 * stick role has a Hold that remembers the deflection, the stick in use and whether the axes were
 * written directly for want of one. hold_stick and release_stick begin and end a hold, while
 * begin_frame renews a hold whose stick is gone or has let go.
 */
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input_script/input_writer.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_system.h"

namespace platform {

void EngineInputWriter::set_axis(std::string_view name, float value) {
    input_of(engine_).set_axis(name, value);
}
void EngineInputWriter::press(std::string_view name) {
    input_of(engine_).press(name);
}
void EngineInputWriter::release(std::string_view name) {
    input_of(engine_).release(name);
}
void EngineInputWriter::press_key(std::string_view name) {
    input_of(engine_).press_key(name);
}
void EngineInputWriter::release_key(std::string_view name) {
    input_of(engine_).release_key(name);
}
void EngineInputWriter::pointer_down(int id, Vec2 p) {
    if (ui_) ui_->pointer_down(id, p.x, p.y);
}
void EngineInputWriter::pointer_move(int id, Vec2 p) {
    if (ui_) ui_->pointer_move(id, p.x, p.y);
}
void EngineInputWriter::pointer_up(int id, Vec2 p) {
    if (ui_) ui_->pointer_up(id, p.x, p.y);
}
void EngineInputWriter::cancel_pointers() {
    if (ui_) ui_->cancel_pointers();
}

bool EngineInputWriter::over_ui(Vec2 p) const {
    if (!ui_) return false;
    // The layout of the scene as it is now: before the first frame, or after a scene switch, the last
    // one belongs to nothing that is on screen.
    ui_->collect();
    return ui_->hit_test(p) != nullptr;
}

// Takes the first usable stick in the scene's object order. Move needs a parent named exactly
// "Move", while look accepts a parent name with "Rotate" anywhere in it. A null result sends
// apply() to the direct writes.
TouchJoystick* EngineInputWriter::find_stick(StickRole role) const {
    // The scene's objects rather than the UI's last layout, which is empty before the first frame.
    for (const auto& object : engine_.scene().objects()) {
        if (object->is_pending_destroy() || !object->active_in_hierarchy()) continue;
        auto* stick = object->get_component<TouchJoystick>();
        const Transform* parent = object->transform().parent();
        // A stick without a parent cannot match, and this test has to come before the parent's
        // name is read.
        if (!stick || !stick->enabled() || !parent) continue;
        const std::string& name = parent->game_object().name();
        if (role == StickRole::move ? name == "Move" : name.find("Rotate") != std::string::npos) return stick;
    }
    return nullptr;
}

void EngineInputWriter::write_direct(StickRole role, Vec2 value, bool touching) {
    const bool move = role == StickRole::move;
    input_of(engine_).set_axis(move ? "Horizontal" : "Mouse X", value.x);
    input_of(engine_).set_axis(move ? "Vertical" : "Mouse Y", value.y);
    JoystickFlags& flags = joystick_flags();
    (move ? flags.move_joystick_touch : flags.action_joystick_touch) = touching;
}

void EngineInputWriter::apply(StickRole role, Hold& hold) {
    TouchJoystick* stick = hold.stick.get();
    if (!stick || !stick->is_active_and_enabled()) {
        stick = find_stick(role);
        hold.stick = stick;
    }
    if (stick) {
        // The hold was written directly until now and a stick has just turned up. The fixed axes
        // and the flag are cleared before the stick is driven, so that the zeros cannot overwrite
        // what it writes; a stick with other axis names would otherwise leave the old values
        // standing.
        if (hold.direct) {
            write_direct(role, Vec2(0.0f), false);
            hold.direct = false;
        }
        stick->hold_from_device(hold.value);
        return;
    }
    write_direct(role, hold.value, true);
    hold.direct = true;
}

void EngineInputWriter::hold_stick(StickRole role, Vec2 value) {
    Hold& hold = hold_of(role);
    hold.held = true;
    hold.value = value;
    apply(role, hold);
}

void EngineInputWriter::release_stick(StickRole role) {
    Hold& hold = hold_of(role);
    if (TouchJoystick* stick = hold.stick.get()) stick->release_from_device();
    // Only a direct hold needs its axes and flag zeroed here. The reset below then clears held,
    // which makes begin_frame() pass over this role.
    if (hold.direct) write_direct(role, Vec2(0.0f), false);
    hold = Hold{};
}

void EngineInputWriter::begin_frame() {
    for (StickRole role : {StickRole::move, StickRole::look}) {
        Hold& hold = hold_of(role);
        // A direct hold has no stick, so it comes through apply() on each call: the scene is
        // searched again and, if there is still no stick, the same value is rewritten.
        if (!hold.held) continue;
        const TouchJoystick* stick = hold.stick.get();
        // Only a hold that has no live stick looks again (a stick switched off let go of it).
        if (stick && stick->is_active_and_enabled() && stick->pressed()) continue;
        apply(role, hold);
    }
}

}  // namespace platform
