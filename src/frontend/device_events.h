#pragma once
// Turns the window's device events (keys, mouse, fingers, game controllers) into the input mapping's
// calls: keys through the bindings, window points and normalised finger positions into UI pixels
// (bottom-left origin, drawable pixels, so high-DPI screens line up with the drawing), touch-made
// mouse events dropped (the finger events carry them). Window-level keys are only reported back.

#include <array>
#include <cstdint>

#include "frontend/input_mapping.h"
#include "frontend/key_bindings.h"

union SDL_Event;

namespace frontend {

struct DisplayGeometry {
    int window_width = 1;  // screen coordinates (points)
    int window_height = 1;
    int pixel_width = 1;  // drawable pixels
    int pixel_height = 1;

    platform::Vec2 window_point_to_ui(float x, float y) const;
    platform::Vec2 finger_to_ui(float normalised_x, float normalised_y) const;
};

// Keys the window handles itself rather than the game: F11, F1, F2 (never bound to game actions).
enum class WindowKey { none, toggle_fullscreen, toggle_scene_panel, toggle_debug_lines };
// The window key this event presses (repeats excluded), or none.
WindowKey window_key_of(const SDL_Event& event);

class DeviceEventRouter {
public:
    static constexpr int k_scancodes = 512;

    DeviceEventRouter(InputMapper& mapper, const KeyBindings& bindings);
    // Replaces the bindings; keys held now are let go first so nothing stays stuck.
    void set_bindings(const KeyBindings& bindings);

    // Routes one device event to the mapping; others (window keys included) are ignored.
    void route(const SDL_Event& event, const DisplayGeometry& display);
    // Every key and button let go (focus lost): the counts restart from zero.
    void forget_held_keys();

private:
    void key(int scancode, bool down);

    InputMapper& mapper_;
    std::array<KeyAction, k_scancodes> action_of_{};
    std::array<bool, k_scancodes> down_{};
    std::array<std::uint8_t, k_key_action_count> keys_down_{};
};

}  // namespace frontend
