// The control settings file: defaults when missing, a bad file set aside with one line naming it and
// the problem, --reset-settings writing the defaults back.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontend/control_settings.h"
#include "log_capture.h"
#include "platform/storage/data_folder.h"
#include "temp_dir.h"

namespace {

using frontend::ControlSettings;
using frontend::KeyAction;
using frontend::SettingsLoad;

// Returns the whole file as it stands. A missing file gives an empty string, so comparing with the
// expected text also proves that the file exists.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the text is on disk before the caller loads it.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Sets values that differ from the defaults, so a field lost on the way would come back changed
// and fail the final comparison.
TEST(ControlSettingsFile, SettingsSurviveAWriteAndARead) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    ControlSettings s;
    s.input.look_sensitivity = 2.5f;
    s.input.invert_y = true;
    s.input.touch_scale = 1.25f;
    s.bindings.of(KeyAction::jump) = {"Return", "Keypad 0"};
    // An empty list means no key at all. It has to survive as such and not be taken for a field
    // left out, which would bring the default keys back.
    s.bindings.of(KeyAction::crouch) = {};
    s.quality = 3;
    ASSERT_TRUE(frontend::save_control_settings(path, s));
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_EQ(load.status, SettingsLoad::Status::loaded) << load.problem;
    EXPECT_EQ(load.settings, s);
}

TEST(ControlSettingsFile, AMissingFileGivesTheDefaultsAndWritesThemForEditing) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    // Created before the load so that it catches whatever the load logs; a missing file is normal
    // and must log nothing.
    test_support::LogCapture log;
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_EQ(load.status, SettingsLoad::Status::missing);
    EXPECT_EQ(load.settings, ControlSettings{});
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    // The second load reads the file written by the first, which shows that the written defaults
    // pass the loader's own checks.
    EXPECT_EQ(frontend::load_control_settings(path).status, SettingsLoad::Status::loaded);
}

TEST(ControlSettingsFile, FieldsLeftOutKeepTheirDefaults) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    write_text(path, R"({"invert_y": true, "bindings": {"jump": ["Return"]}})");
    const SettingsLoad load = frontend::load_control_settings(path);
    ASSERT_EQ(load.status, SettingsLoad::Status::loaded) << load.problem;
    EXPECT_TRUE(load.settings.input.invert_y);
    EXPECT_FLOAT_EQ(load.settings.input.look_sensitivity, 1.0f);
    // The list in the file replaces the default keys of jump and is not added to them, while run,
    // which the file does not mention, keeps its own.
    EXPECT_EQ(load.settings.bindings.of(KeyAction::jump), std::vector<std::string>{"Return"});
    EXPECT_EQ(load.settings.bindings.of(KeyAction::run), frontend::default_key_bindings().of(KeyAction::run));
}

// Covers faults that spoil the file as a whole: none of its values are used, and the file is moved
// aside.
TEST(ControlSettingsFile, ABadFileGivesDefaultsOneLineAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"truncated JSON", R"({"invert_y": tr)", "not valid JSON"},
        {"a list instead of an object", "[1, 2]", "not a JSON object"},
        {"a future version", R"({"version": 2, "invert_y": true})", "version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a .bad file from the case before cannot satisfy the
        // checks.
        test_support::TempDir dir;
        const auto path = dir.path() / "settings.json";
        write_text(path, c.text);
        test_support::LogCapture log;
        const SettingsLoad load = frontend::load_control_settings(path);
        EXPECT_EQ(load.status, SettingsLoad::Status::bad);
        EXPECT_NE(load.problem.find(c.problem), std::string::npos) << load.problem;
        // Holds for the version case too, where invert_y is readable and true but must still be
        // ignored.
        EXPECT_EQ(load.settings, ControlSettings{});
        // Stops the test when the count is wrong, since the lines below index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("settings.json"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
        // The player's edit is kept beside, not overwritten.
        EXPECT_EQ(read_text(dir.path() / "settings.json.bad"), c.text);
        // The bad file is renamed and no defaults are written in its place, unlike the load of a
        // missing file.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// The ends of each documented range are accepted exactly as written in the file, though 0.05 has no
// exact float (the nearest one is a little larger).
TEST(ControlSettingsFile, TheEndsOfEachRangeAreAccepted) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    for (const char* text : {R"({"look_sensitivity": 0.05, "touch_scale": 0.5})",
                             R"({"look_sensitivity": 20, "touch_scale": 2.0})"}) {
        SCOPED_TRACE(text);
        write_text(path, text);
        test_support::LogCapture log;
        const SettingsLoad load = frontend::load_control_settings(path);
        EXPECT_EQ(load.status, SettingsLoad::Status::loaded) << load.problem;
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
    write_text(path, R"({"look_sensitivity": 0.05})");
    // Exact equality is meant here. 0.05f widened to double is about 0.0500000007, so a plain
    // comparison of the file's 0.05 with that limit would call it too small.
    EXPECT_EQ(frontend::load_control_settings(path).settings.input.look_sensitivity, 0.05f);
}

// One bad value costs only itself: clamped into its range or dropped for the default, one line
// naming it, and the rest of the file (invert_y, say) still applies. The file stays as it is.
TEST(ControlSettingsFile, ASingleBadValueIsClampedOrDroppedAndTheRestKept) {
    // One faulty field with part of the log line it must cause and the two values expected after
    // the load. Where the field is neither of those two, both stay at their default of 1.
    struct Case {
        const char* what;
        std::string field;  // added to {"invert_y": true, ...}
        const char* line;
        float look_sensitivity;
        float touch_scale;
    };
    const Case cases[] = {
        {"sensitivity above the range", R"("look_sensitivity": 500)", "outside [0.05, 20]; using 20", 20.0f,
         1.0f},
        {"sensitivity below the range", R"("look_sensitivity": 0.049)", "using 0.05", 0.05f, 1.0f},
        {"touch scale of zero", R"("touch_scale": 0)", "\"touch_scale\" is 0, outside [0.5, 2]", 1.0f, 0.5f},
        {"sensitivity as text", R"("look_sensitivity": "fast")", "not a number; using the default", 1.0f,
         1.0f},
        {"an unknown field", R"("mouse_speed": 3)", "unknown field \"mouse_speed\"", 1.0f, 1.0f},
        {"an unknown action", R"("bindings": {"fly": ["G"]})", "unknown action \"fly\"", 1.0f, 1.0f},
        {"an unknown key", R"("bindings": {"jump": ["Hyperspace"]})", "unknown key \"Hyperspace\"", 1.0f,
         1.0f},
        {"one key on two actions", R"("bindings": {"jump": ["C"]})", "bound to both", 1.0f, 1.0f},
        {"keys not in a list", R"("bindings": {"jump": "Space"})", "not a list", 1.0f, 1.0f},
        {"a quality beyond the presets", R"("quality": 4)", "\"quality\" is \"4\", not 0, 1, 2 or 3", 1.0f,
         1.0f},
        {"a quality as text", R"("quality": "great")", "not 0, 1, 2 or 3", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const auto path = dir.path() / "settings.json";
        // Puts the field into an object that is otherwise valid, for example {"invert_y": true,
        // "quality": 4}.
        const std::string text = R"({"invert_y": true, )" + c.field + "}";
        write_text(path, text);
        test_support::LogCapture log;
        const SettingsLoad load = frontend::load_control_settings(path);
        // A single bad value still counts as loaded; the bad status is kept for files that cannot
        // be used at all.
        EXPECT_EQ(load.status, SettingsLoad::Status::loaded) << load.problem;
        EXPECT_TRUE(load.settings.input.invert_y) << "the rest of the file is kept";
        EXPECT_FLOAT_EQ(load.settings.input.look_sensitivity, c.look_sensitivity);
        EXPECT_FLOAT_EQ(load.settings.input.touch_scale, c.touch_scale);
        // Holds in each case, including jump bound to "C": that key already belongs to another
        // action, so the change is dropped and jump keeps its default keys.
        EXPECT_EQ(load.settings.bindings, frontend::default_key_bindings());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("settings.json"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.line), std::string::npos) << log.lines()[0];
        // The text must be unchanged byte for byte: the corrected value lives in memory only, and
        // the player's file is neither rewritten nor moved.
        EXPECT_EQ(read_text(path), text);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.bad"));
    }

    // The other field's value is kept too when it is a number: both lines, both fixes.
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    // Two faults around one good value: 99 is clamped to 20, "yes" is no boolean and falls back to
    // false, and 1.5 is kept without a message. That makes two log lines.
    write_text(path, R"({"look_sensitivity": 99, "touch_scale": 1.5, "invert_y": "yes"})");
    test_support::LogCapture log;
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_FLOAT_EQ(load.settings.input.look_sensitivity, 20.0f);
    EXPECT_FLOAT_EQ(load.settings.input.touch_scale, 1.5f);
    EXPECT_FALSE(load.settings.input.invert_y);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(ControlSettingsFile, AnOversizedFileIsBadAndNeverReadWhole) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    // The padding is plain spaces inside valid JSON, so size is the only ground for refusing it.
    // The text is the limit plus 18 characters long.
    write_text(path, "{\"invert_y\": true" + std::string(frontend::k_settings_file_limit, ' ') + "}");
    test_support::LogCapture log;
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_EQ(load.status, SettingsLoad::Status::bad);
    EXPECT_NE(load.problem.find("larger than"), std::string::npos) << load.problem;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json.bad"));
}

TEST(ControlSettingsFile, ResetWritesTheDefaultsOverAnyFile) {
    test_support::TempDir dir;
    // The data folder is global state and control_settings_path() is derived from it, so it has to
    // be set before the path is asked for.
    platform::set_data_folder(dir.path());
    const auto path = frontend::control_settings_path();
    EXPECT_EQ(path, dir.path() / "settings.json");
    ControlSettings odd;
    odd.input.invert_y = true;
    // Saves a setting that is not a default first, so the reset has something to overwrite.
    ASSERT_TRUE(frontend::save_control_settings(path, odd));
    // The defaults are checked twice, in the returned value and, on the next line, in the file
    // read back.
    EXPECT_EQ(frontend::reset_control_settings(path), ControlSettings{});
    EXPECT_EQ(frontend::load_control_settings(path).settings, ControlSettings{});
    // Clears the global again, because the temporary folder is gone once the test ends and later
    // tests must not be pointed at it.
    platform::set_data_folder({});
}

}  // namespace
