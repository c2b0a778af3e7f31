#pragma once
// The player's control settings, kept in the data folder as settings.json (hand-editable JSON):
//   {"version": 1, "look_sensitivity": 1.0, "invert_y": false, "touch_scale": 1.0,
//    "bindings": {"move_forward": ["W", "Up"], "jump": ["Space"], ...}, "quality": 0}
// "quality" (optional, 0..3) picks the graphics and population preset the cities start with, as
// --quality N does (which wins); without it the platform's level stands.
// Fields left out keep their defaults, so an old or hand-trimmed file still loads. One bad value costs
// only itself, with one log line: a number out of range is clamped into it, and a value of the wrong
// type, an unknown field or broken bindings are dropped (the default is used), the rest of the file
// kept. Only a file that is not a JSON object of version 1 is bad as a whole.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/input_mapping.h"
#include "frontend/key_bindings.h"

namespace frontend {

struct ControlSettings {
    InputSettings input;
    KeyBindings bindings = default_key_bindings();
    std::optional<int> quality;  // preset 0..3; written only when set
    friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

// Accepted ranges, in the file's own precision: the documented 0.05 is compared as the file writes it,
// not as the nearest float (which is a little larger).
constexpr double k_min_look_sensitivity = 0.05, k_max_look_sensitivity = 20.0;
constexpr double k_min_touch_scale = 0.5, k_max_touch_scale = 2.0;
constexpr std::size_t k_settings_file_limit = 64 * 1024;  // bytes

// False (with `problem`) when the text is unusable as a whole. Each value clamped or dropped adds one
// line to `fixes` (naming the field, what it held and what is used instead).
bool parse_control_settings(std::string_view text, ControlSettings& out, std::string& problem,
                            std::vector<std::string>& fixes);
std::string control_settings_text(const ControlSettings& settings);

// <data folder>/settings.json
std::filesystem::path control_settings_path();

struct SettingsLoad {
    enum class Status { loaded, missing, bad };
    Status status = Status::missing;
    ControlSettings settings;        // defaults unless loaded
    std::string problem;             // for bad files
    std::vector<std::string> fixes;  // values clamped or dropped from a loaded file, each logged
};

// Reads the file. Missing: defaults, and the defaults are written so there is a file to edit (not in
// a read-only run). Bad: defaults, one log line naming the file and the problem, and the file is
// moved aside to "<name>.bad" (replacing an older one) so the player's edit is kept, never silently
// overwritten. Unreadable (permissions, say): defaults and one line; the file is left alone. A loaded
// file's fixes are logged one line each; the file itself is not rewritten.
SettingsLoad load_control_settings(const std::filesystem::path& path);
// Atomic write; false (with the storage layer's log line) on failure.
bool save_control_settings(const std::filesystem::path& path, const ControlSettings& settings);
// --reset-settings: writes the defaults over the file and returns them.
ControlSettings reset_control_settings(const std::filesystem::path& path);

}  // namespace frontend
