/*
 * Stores named controls in a flat list and turns presses and releases into edges that last one
 * frame or one physics step. Writers change the held flag and axis value at once but only queue
 * the edges; begin_frame publishes the queue and fixed_step_end retires the step's press. Keys and
 * mouse buttons share the list under prefixed names, and input_of finds an engine's instance
 * through a one-entry cache.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

const Input::Control* Input::find(std::string_view name) const {
    for (const Control& control : controls_) {
        if (control.name == name) return &control;
    }
    return nullptr;
}

Input::Control& Input::find_or_add(std::string_view name) {
    for (Control& control : controls_) {
        if (control.name == name) return control;
    }
    // May reallocate the list, so a Control reference obtained earlier must not be used after
    // this.
    controls_.push_back(Control{std::string(name)});
    return controls_.back();
}

float Input::axis(std::string_view name) const {
    const Control* c = find(name);
    return c ? c->axis_value : 0.0f;
}

bool Input::button(std::string_view name) const {
    const Control* c = find(name);
    return c && c->held;
}

bool Input::button_down(std::string_view name) const {
    const Control* c = find(name);
    return c && c->down;
}

bool Input::button_up(std::string_view name) const {
    const Control* c = find(name);
    return c && c->up;
}

bool Input::button_pressed_this_step(std::string_view name) const {
    const Control* c = find(name);
    return c && c->step_press_visible;
}

bool Input::mouse_button_up(int button) const {
    return button_up(mouse_slot(button));
}

void Input::set_axis(std::string_view name, float value) {
    find_or_add(name).axis_value = std::clamp(value, -1.0f, 1.0f);
}

void Input::press(std::string_view name) {
    Control& c = find_or_add(name);
    // A repeated press while held queues no second down edge.
    if (c.held) return;
    c.held = true;
    c.pending_down = true;
}

void Input::release(std::string_view name) {
    Control& c = find_or_add(name);
    if (!c.held) return;
    c.held = false;
    // A press and release between two frames leave both edges queued: the next frame reads down
    // and up as true with held false.
    c.pending_up = true;
}

void Input::press_mouse(int button) {
    press(mouse_slot(button));
}
void Input::release_mouse(int button) {
    release(mouse_slot(button));
}

void Input::release_all() {
    for (Control& c : controls_) {
        if (c.held) c.pending_up = true;
        c.held = false;
        c.axis_value = 0.0f;
    }
}

void Input::begin_frame() {
    for (Control& c : controls_) {
        c.down = c.pending_down;
        c.up = c.pending_up;
        // Unlike down, which is overwritten each frame, this stays set across frames that run no
        // physics step.
        if (c.pending_down) c.step_press = true;
        c.pending_down = c.pending_up = false;
        c.step_press_visible = c.step_press;
    }
}

void Input::fixed_step_end() {
    for (Control& c : controls_) {
        c.step_press = false;
        // With two steps in a frame, the first sees the press and this hides it from the second.
        c.step_press_visible = false;
    }
}

namespace {

// The last input found for an engine, so the many reads of a frame skip the search of the systems.
Engine* g_found_for = nullptr;
Input* g_found = nullptr;

}  // namespace

Input::Input() {
    controls_.reserve(k_controls_reserved);
}

Input::Input(Engine& engine) : Input() {
    engine_ = &engine;
    engine.add_system(*this);
}

Input::~Input() {
    if (engine_) engine_->remove_system(*this);
    // Otherwise the next input_of could return a destroyed input.
    if (g_found == this) g_found = nullptr, g_found_for = nullptr;
}

Input& input() {
    return input_of(engine());
}

Input& input_of(Engine& current) {
    if (g_found && g_found_for == &current) return *g_found;
    if (Input* found = current.find_system<Input>()) {
        g_found = found;
        g_found_for = &current;
        return *found;
    }
    // The fallback is not cached, so an input added to the engine later is still found.
    static Input idle;
    idle.release_all();
    return idle;
}

}  // namespace platform
