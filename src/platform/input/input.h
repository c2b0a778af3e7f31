#pragma once
// The touch-controls layer: virtual axes and buttons by name, keys and the pointer. The frontend (touch,
// mouse, keyboard, game controllers), the bot and tests write into it; game code only reads it.
//
// Writes made between frames take effect at the next frame's start. A press is "down" for exactly
// that frame, and is seen by exactly one physics step: the first one after the press (a frame with no
// step keeps it for the next frame's first step), so a jump pressed on a frame without a step is not
// lost and is never seen twice.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace platform {

class Engine;

// An engine system: the app and the test world add one beside the physics world. It runs before every
// other system, so UI clicks dispatched at a frame's start take effect at the next frame's start.
class Input final : public EngineSystem {
public:
    // Unattached: reads and writes like any input, but no engine steps it (tests of the input itself).
    Input();
    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- reading (game code)
    float axis(std::string_view name) const;        // [-1, 1]; 0 for unknown names and released sticks
    bool button(std::string_view name) const;       // held
    bool button_down(std::string_view name) const;  // pressed this frame
    bool button_up(std::string_view name) const;    // released this frame
    bool button_pressed_this_step(std::string_view name) const;
    // Keys by their name ("C", "Space", "Escape"...) and pointer buttons (0 = primary).
    bool key(std::string_view name) const { return button(key_slot(name)); }
    bool key_down(std::string_view name) const { return button_down(key_slot(name)); }
    bool mouse_button_up(int button) const;
    bool cursor_visible() const { return cursor_visible_; }
    bool cursor_locked() const { return cursor_locked_; }
    void set_cursor(bool visible, bool locked) {
        cursor_visible_ = visible;
        cursor_locked_ = locked;
    }

    // --- writing (frontend, bot, tests)
    void set_axis(std::string_view name, float value);  // clamped to [-1, 1]
    void press(std::string_view name);
    void release(std::string_view name);
    void press_key(std::string_view name) { press(key_slot(name)); }
    void release_key(std::string_view name) { release(key_slot(name)); }
    void press_mouse(int button);
    void release_mouse(int button);
    void release_all();

    // --- the engine's frame hooks
    int run_order() const override { return -100; }
    void begin_frame() override;
    void fixed_step_end() override;

private:
    struct Control {
        std::string name;
        float axis_value = 0.0f;
        bool held = false;
        bool pending_down = false;  // pressed since the last frame began
        bool pending_up = false;
        bool down = false;
        bool up = false;
        bool step_press = false;  // waiting for the first physics step
        bool step_press_visible = false;
    };
    static std::string key_slot(std::string_view name) { return "key:" + std::string(name); }
    static std::string mouse_slot(int button) { return "mouse:" + std::to_string(button); }
    const Control* find(std::string_view name) const;
    Control& find_or_add(std::string_view name);

    // Controls are added by name as they are first touched; room for this many is made up front, so
    // the first press of a stick mid-game does not grow the list.
    static constexpr std::size_t k_controls_reserved = 64;
    Engine* engine_ = nullptr;
    std::vector<Control> controls_;
    bool cursor_visible_ = true;
    bool cursor_locked_ = false;
};

// The current engine's input system. An engine without one (a benchmark of the bare frame) reads every
// control as released; writes to it are dropped at its next read.
Input& input();
// The same for a given engine.
Input& input_of(Engine& engine);

}  // namespace platform
