#pragma once
// What each keyboard key does in the game, by action. Each action has any number of keys, named as
// SDL names them ("W", "Up", "Left Shift", "Space"); the settings file stores these names, so they
// stay readable and editable by hand. One key drives at most one action.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class KeyAction {
    move_forward,
    move_back,
    move_left,
    move_right,
    look_up,
    look_down,
    look_left,
    look_right,
    jump,
    run,
    crouch,
    pause,
    race,
    brake,
    steer_left,
    steer_right,
    count
};
constexpr std::size_t k_key_action_count = static_cast<std::size_t>(KeyAction::count);

// The name in the settings file ("move_forward", "jump", ...).
const char* key_action_name(KeyAction action);
std::optional<KeyAction> key_action_from_name(std::string_view name);

struct KeyBindings {
    std::array<std::vector<std::string>, k_key_action_count> keys;

    const std::vector<std::string>& of(KeyAction a) const { return keys[static_cast<std::size_t>(a)]; }
    std::vector<std::string>& of(KeyAction a) { return keys[static_cast<std::size_t>(a)]; }
    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;
};

// WASD and arrows move, IJKL look with the action held, Space jumps, Shift runs, C crouches, Escape
// pauses; R, F, Q, E are the driving buttons Race, Brake, Left, Right.
KeyBindings default_key_bindings();

// The key code for an SDL key name (case-insensitive, as SDL reads them); -1 for a name SDL does not
// know. Needs no window.
int scancode_for_key_name(std::string_view name);

// Checks every name is a known key and no key is bound twice; false with the reason in `error`.
bool check_key_bindings(const KeyBindings& bindings, std::string& error);

}  // namespace frontend
