/*
 * Maps keyboard actions to their settings names and back, supplies the starting keys and checks a
 * set of bindings for unknown or shared keys. Actions, names and key lists are tied together by
 * position: the enum value is the index into both the name table and the binding array. The check
 * resolves each key name to an SDL scancode first, so two spellings of one key count as the same
 * key.
 */
#include "frontend/key_bindings.h"

#include <SDL.h>

#include "platform/log/log_text.h"

namespace frontend {
namespace {

// Entries follow the order of KeyAction, because an action's value is its index here. A new action
// needs its name at the same place; a shorter list would leave null pointers at the end, which
// key_action_from_name would then compare against.
constexpr std::array<const char*, k_key_action_count> k_names = {
    "move_forward", "move_back",  "move_left",  "move_right", "look_up", "look_down",
    "look_left",    "look_right", "jump",       "run",        "crouch",  "pause",
    "race",         "brake",      "steer_left", "steer_right"};

}  // namespace

const char* key_action_name(KeyAction action) {
    const auto i = static_cast<std::size_t>(action);
    return i < k_names.size() ? k_names[i] : "";
}

std::optional<KeyAction> key_action_from_name(std::string_view name) {
    for (std::size_t i = 0; i < k_names.size(); ++i) {
        if (name == k_names[i]) return static_cast<KeyAction>(i);
    }
    return std::nullopt;
}

KeyBindings default_key_bindings() {
    KeyBindings b;
    b.of(KeyAction::move_forward) = {"W", "Up"};
    b.of(KeyAction::move_back) = {"S", "Down"};
    b.of(KeyAction::move_left) = {"A", "Left"};
    b.of(KeyAction::move_right) = {"D", "Right"};
    b.of(KeyAction::look_up) = {"I"};
    b.of(KeyAction::look_down) = {"K"};
    b.of(KeyAction::look_left) = {"J"};
    b.of(KeyAction::look_right) = {"L"};
    b.of(KeyAction::jump) = {"Space"};
    b.of(KeyAction::run) = {"Left Shift", "Right Shift"};
    b.of(KeyAction::crouch) = {"C"};
    b.of(KeyAction::pause) = {"Escape"};
    b.of(KeyAction::race) = {"R"};
    b.of(KeyAction::brake) = {"F"};
    b.of(KeyAction::steer_left) = {"Q"};
    b.of(KeyAction::steer_right) = {"E"};
    return b;
}

int scancode_for_key_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return -1;
    // SDL reads a terminated string, which a string_view does not promise, hence the copy.
    const std::string text(name);
    const SDL_Scancode code = SDL_GetScancodeFromName(text.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
}

bool check_key_bindings(const KeyBindings& bindings, std::string& error) {
    std::array<int, SDL_NUM_SCANCODES> owner;
    owner.fill(-1);
    for (std::size_t a = 0; a < k_key_action_count; ++a) {
        for (const std::string& key : bindings.keys[a]) {
            const int code = scancode_for_key_name(key);
            if (code < 0 || code >= SDL_NUM_SCANCODES) {
                error = std::string("\"") + k_names[a] + "\" names the unknown key " +
                        platform::quoted_for_log(key, 40);
                return false;
            }
            const int other = owner[static_cast<std::size_t>(code)];
            // The same key listed twice under one action passes; only a second action is an error.
            if (other >= 0 && other != static_cast<int>(a)) {
                error = "the key " + platform::quoted_for_log(key, 40) + " is bound to both \"" +
                        k_names[static_cast<std::size_t>(other)] + "\" and \"" + k_names[a] + "\"";
                return false;
            }
            owner[static_cast<std::size_t>(code)] = static_cast<int>(a);
        }
    }
    return true;
}

}  // namespace frontend
