/*
 * Loads, checks and saves the player's control settings as JSON. load_control_settings() reads the
 * file and passes its text to parse_control_settings(), which refuses a document it cannot use as
 * a whole but repairs or drops single bad fields, noting each in `fixes`. A missing file is
 * written with the defaults, while one that is too large or refused is renamed where possible, so
 * a later save does not overwrite it. control_settings_text() writes the form the parser reads, so
 * a new field has to be added to both.
 */
#include "frontend/control_settings.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/json_document.h"
#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/game_files.h"

namespace frontend {
namespace {

using nlohmann::json;

// Raising this makes the parser refuse files saved with the earlier number.
constexpr int k_version = 1;

// %g drops trailing zeros, so 0.5 and 4.0 print as [0.5, 4].
std::string shown_range(double low, double high) {
    char range[64];
    std::snprintf(range, sizeof range, "[%g, %g]", low, high);
    return range;
}

// A number in [low, high]. Out of range: clamped, with a fix. Not a finite number: dropped (the
// default stays), with a fix.
void read_number(const json& doc, const char* name, double low, double high, float& out,
                 std::vector<std::string>& fixes) {
    const auto it = doc.find(name);
    // An absent field is no fault: the default stays and no fix is noted.
    if (it == doc.end()) return;
    const std::string held = "\"" + std::string(name) + "\" is " + platform::quoted_for_log(it->dump(), 40);
    // The type test must come first, because get<double>() throws on a string or an object.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        // `out` must hold the default on entry, as it is reported here as the value in use.
        fixes.push_back(held + ", not a number; using the default " + json(out).dump());
        return;
    }
    const double v = it->get<double>();
    // The bounds themselves are accepted. With a range of [0.5, 4], a 9 is stored as 4 and the fix
    // names both numbers.
    if (v < low || v > high) {
        const double used = v < low ? low : high;
        fixes.push_back("\"" + std::string(name) + "\" is " + it->dump() + ", outside " +
                        shown_range(low, high) + "; using " + json(used).dump());
        out = static_cast<float>(used);
        return;
    }
    out = static_cast<float>(v);
}

// The bindings as a whole: any fault in them drops them all, since a half-applied set could leave an
// action with no key.
void read_bindings(const json& doc, KeyBindings& out, std::vector<std::string>& fixes) {
    const auto it = doc.find("bindings");
    if (it == doc.end()) return;
    // Starts as a copy, so actions the file does not mention keep their keys, and `out` changes
    // only once the whole set has passed.
    KeyBindings read = out;
    std::string problem;
    const auto check = [&]() -> bool {
        if (!it->is_object()) {
            problem = "\"bindings\" is not an object";
            return false;
        }
        for (const auto& [name, keys] : it->items()) {
            const std::optional<KeyAction> action = key_action_from_name(name);
            if (!action) {
                problem = "\"bindings\" has the unknown action " + platform::quoted_for_log(name, 40);
                return false;
            }
            // An empty list passes this test; whether an action may go without keys is left to
            // check_key_bindings().
            if (!keys.is_array() || keys.size() > 8) {
                problem = "\"bindings\"." + name + " is not a list of at most 8 key names";
                return false;
            }
            std::vector<std::string>& list = read.of(*action);
            // The file's list replaces the default keys of that action instead of adding to them.
            list.clear();
            for (const json& key : keys) {
                if (!key.is_string()) {
                    problem = "\"bindings\"." + name + " holds something that is not a key name";
                    return false;
                }
                list.push_back(key.get<std::string>());
            }
        }
        // Judges the merged set, the file's lists together with the remaining defaults, which a
        // test of one action at a time could not do.
        return check_key_bindings(read, problem);
    };
    if (check()) {
        out = std::move(read);
    } else {
        fixes.push_back(problem + "; using the default bindings");
    }
}

}  // namespace

// Returns false only for bad JSON, a root that is not an object or a wrong version, and then
// leaves `out` and `fixes` as they were. A fault in any other field still returns true, with a
// line in `fixes`.
bool parse_control_settings(std::string_view text, ControlSettings& out, std::string& problem,
                            std::vector<std::string>& fixes) {
    const platform::JsonDocument parsed = platform::parse_json_document(text, "settings");
    if (!parsed.ok()) {
        problem = "line " + std::to_string(parsed.line) + ", column " + std::to_string(parsed.column) +
                  ": not valid JSON (" + parsed.reason + ")";
        return false;
    }
    const json& doc = parsed.root;
    if (!doc.is_object()) {
        problem = "it is not a JSON object";
        return false;
    }
    // A file without a version is accepted. The number must be an integer, so 1.0 and "1" are both
    // refused.
    if (const auto v = doc.find("version"); v != doc.end() && !(v->is_number_integer() && *v == k_version)) {
        problem = "\"version\" is " + platform::quoted_for_log(v->dump(), 40) + ", this game reads version 1";
        return false;
    }
    // A field read below must also be named here, or it is reported as ignored although it takes
    // effect. Unknown fields are not stored, so the next save drops them.
    for (const auto& [name, value] : doc.items()) {
        if (name != "version" && name != "look_sensitivity" && name != "invert_y" && name != "touch_scale" &&
            name != "bindings" && name != "quality") {
            fixes.push_back("unknown field " + platform::quoted_for_log(name, 40) + " is ignored");
        }
    }
    // Begins with the defaults, which are what a dropped field falls back to.
    ControlSettings s;
    read_number(doc, "look_sensitivity", k_min_look_sensitivity, k_max_look_sensitivity,
                s.input.look_sensitivity, fixes);
    read_number(doc, "touch_scale", k_min_touch_scale, k_max_touch_scale, s.input.touch_scale, fixes);
    if (const auto v = doc.find("invert_y"); v != doc.end()) {
        if (v->is_boolean()) {
            s.input.invert_y = v->get<bool>();
        } else {
            fixes.push_back("\"invert_y\" is " + platform::quoted_for_log(v->dump(), 40) +
                            ", not true or false; using the default " + json(s.input.invert_y).dump());
        }
    }
    read_bindings(doc, s.bindings, fixes);
    if (const auto v = doc.find("quality"); v != doc.end()) {
        // Compared as long long before narrowing: 4294967298 would otherwise wrap to 2 in a 32-bit
        // int and pass. Unlike the sensitivity and touch scale, a value out of range is not
        // clamped; quality stays unset.
        if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 3) {
            s.quality = v->get<int>();
        } else {
            fixes.push_back("\"quality\" is " + platform::quoted_for_log(v->dump(), 40) +
                            ", not 0, 1, 2 or 3; the platform's level stands");
        }
    }
    out = std::move(s);
    return true;
}

std::string control_settings_text(const ControlSettings& s) {
    json bindings = json::object();
    // Writes every action, those with no keys included, under the name that key_action_from_name()
    // has to recognise on the next load.
    for (std::size_t a = 0; a < k_key_action_count; ++a)
        bindings[key_action_name(static_cast<KeyAction>(a))] = s.bindings.keys[a];
    json doc = {{"version", k_version},
                {"look_sensitivity", s.input.look_sensitivity},
                {"invert_y", s.input.invert_y},
                {"touch_scale", s.input.touch_scale},
                {"bindings", bindings}};
    // Left out while unset, so the next load leaves it unset too and does not pin a level.
    if (s.quality) doc["quality"] = *s.quality;
    return doc.dump(2) + "\n";
}

std::filesystem::path control_settings_path() {
    return platform::data_folder() / "settings.json";
}

// False covers both a read-only run and a failed write; the callers in this file go on without
// looking at it.
bool save_control_settings(const std::filesystem::path& path, const ControlSettings& settings) {
    // Another copy of the game owns the folder this run; it keeps its own file.
    if (platform::data_folder_read_only()) return false;
    const std::string text = control_settings_text(settings);
    return platform::write_file_atomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The settings returned are usable whatever the status: the defaults unless it is loaded. Cases
// that must leave the file in place return from inside the switch; those that break out reach the
// shared code at the end, which moves the file aside.
SettingsLoad load_control_settings(const std::filesystem::path& path) {
    SettingsLoad result;
    platform::FileRead read = platform::read_file(path, k_settings_file_limit);
    switch (read.status) {
        case platform::FileRead::Status::missing:
            result.status = SettingsLoad::Status::missing;
            // A failed save changes nothing for this run, since the result already holds the
            // defaults.
            save_control_settings(path, result.settings);
            return result;
        case platform::FileRead::Status::too_large:
            result.problem = "it is larger than " + std::to_string(k_settings_file_limit) + " bytes";
            break;
        case platform::FileRead::Status::error:
            // The storage layer has logged why; something that is not a file is not moved.
            result.status = SettingsLoad::Status::bad;
            result.problem = "it cannot be read";
            return result;
        case platform::FileRead::Status::unreadable:
            // May be a perfectly good file this user or this moment cannot read: left where it is.
            result.status = SettingsLoad::Status::bad;
            result.problem = "it cannot be read (" + read.problem + ")";
            platform::log("settings: " + platform::quoted_for_log(path.string()) + " " + result.problem +
                          "; using the defaults and leaving the file as it is");
            return result;
        case platform::FileRead::Status::ok: {
            // The view points into read.bytes, so `read` has to outlive the parsing.
            const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
            if (parse_control_settings(text, result.settings, result.problem, result.fixes)) {
                result.status = SettingsLoad::Status::loaded;
                for (const std::string& fix : result.fixes)
                    platform::log("settings: " + platform::quoted_for_log(path.string()) + ": " + fix);
                return result;
            }
            // Makes sure of the defaults here without relying on the parser to leave its output
            // alone when it fails.
            result.settings = ControlSettings{};
            break;
        }
    }
    result.status = SettingsLoad::Status::bad;
    std::filesystem::path aside = path;
    // Appended to the full name and not swapped for the extension: settings.json becomes
    // settings.json.bad.
    aside += ".bad";
    // A read-only run (another copy owns the folder) moves nothing; the owner deals with the file.
    const bool kept = !platform::data_folder_read_only() && platform::rename_file(path, aside);
    // The new name is mentioned only when the rename worked; in a read-only run or after a failed
    // rename the file is still at its old path.
    platform::log("settings: " + platform::quoted_for_log(path.string()) + " is bad (" + result.problem +
                  "); using the defaults" +
                  (kept ? ", the file is kept as " + platform::quoted_for_log(aside.filename().string())
                        : std::string()));
    return result;
}

// Returns the defaults even if they could not be saved, in which case the file may still hold the
// earlier settings and bring them back on the next load.
ControlSettings reset_control_settings(const std::filesystem::path& path) {
    ControlSettings defaults;
    save_control_settings(path, defaults);
    return defaults;
}

}  // namespace frontend
