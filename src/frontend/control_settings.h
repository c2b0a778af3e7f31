#pragma once
// The player's control settings, kept in the data folder as settings.json (hand-editable JSON):
//   {"version": 1, "look_sensitivity": 1.0, "invert_y": false, "touch_scale": 1.0,
//    "bindings": {"move_forward": ["W", "Up"], "jump": ["Space"], ...}}
// Fields left out keep their defaults, so an old or hand-trimmed file still loads; an unknown field,
// a wrong type, a value out of range or an unknown key name makes the whole file bad.

#include <filesystem>
#include <string>
#include <string_view>

#include "frontend/input_mapping.h"
#include "frontend/key_bindings.h"

namespace frontend {

struct ControlSettings {
    InputSettings input;
    KeyBindings bindings = default_key_bindings();
    friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

// Accepted ranges; a file outside them is bad, not clamped, so a typo is reported instead of played.
constexpr float k_min_look_sensitivity = 0.05f, k_max_look_sensitivity = 20.0f;
constexpr float k_min_touch_scale = 0.5f, k_max_touch_scale = 2.0f;
constexpr std::size_t k_settings_file_limit = 64 * 1024;  // bytes

bool parse_control_settings(std::string_view text, ControlSettings& out, std::string& problem);
std::string control_settings_text(const ControlSettings& settings);

// <data folder>/settings.json
std::filesystem::path control_settings_path();

struct SettingsLoad {
    enum class Status { loaded, missing, bad };
    Status status = Status::missing;
    ControlSettings settings;  // defaults unless loaded
    std::string problem;       // for bad files
};

// Reads the file. Missing: defaults, and the defaults are written so there is a file to edit. Bad:
// defaults, one log line naming the file and the problem, and the file is moved aside to
// "<name>.bad" (replacing an older one) so the player's edit is kept, never silently overwritten.
SettingsLoad load_control_settings(const std::filesystem::path& path);
// Atomic write; false (with the storage layer's log line) on failure.
bool save_control_settings(const std::filesystem::path& path, const ControlSettings& settings);
// --reset-settings: writes the defaults over the file and returns them.
ControlSettings reset_control_settings(const std::filesystem::path& path);

}  // namespace frontend
