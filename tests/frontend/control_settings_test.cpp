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

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(ControlSettingsFile, SettingsSurviveAWriteAndARead) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    ControlSettings s;
    s.input.look_sensitivity = 2.5f;
    s.input.invert_y = true;
    s.input.touch_scale = 1.25f;
    s.bindings.of(KeyAction::jump) = {"Return", "Keypad 0"};
    s.bindings.of(KeyAction::crouch) = {};
    ASSERT_TRUE(frontend::save_control_settings(path, s));
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_EQ(load.status, SettingsLoad::Status::loaded) << load.problem;
    EXPECT_EQ(load.settings, s);
}

TEST(ControlSettingsFile, AMissingFileGivesTheDefaultsAndWritesThemForEditing) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    test_support::LogCapture log;
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_EQ(load.status, SettingsLoad::Status::missing);
    EXPECT_EQ(load.settings, ControlSettings{});
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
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
    EXPECT_EQ(load.settings.bindings.of(KeyAction::jump), std::vector<std::string>{"Return"});
    EXPECT_EQ(load.settings.bindings.of(KeyAction::run), frontend::default_key_bindings().of(KeyAction::run));
}

TEST(ControlSettingsFile, ABadFileGivesDefaultsOneLineAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"truncated JSON", R"({"invert_y": tr)", "not valid JSON"},
        {"a list instead of an object", "[1, 2]", "not a JSON object"},
        {"an unknown field", R"({"mouse_speed": 3})", "unknown field \"mouse_speed\""},
        {"a future version", R"({"version": 2})", "version"},
        {"sensitivity as text", R"({"look_sensitivity": "fast"})", "\"look_sensitivity\" is not a number"},
        {"sensitivity out of range", R"({"look_sensitivity": 500})", "outside [0.05, 20]"},
        {"touch scale of zero", R"({"touch_scale": 0})", "\"touch_scale\" is 0, outside [0.5, 2]"},
        {"invert_y as a number", R"({"invert_y": 1})", "\"invert_y\" is not true or false"},
        {"an unknown action", R"({"bindings": {"fly": ["G"]}})", "unknown action \"fly\""},
        {"an unknown key", R"({"bindings": {"jump": ["Hyperspace"]}})", "unknown key \"Hyperspace\""},
        {"one key on two actions", R"({"bindings": {"jump": ["C"]}})", "bound to both"},
        {"keys not in a list", R"({"bindings": {"jump": "Space"}})", "not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const auto path = dir.path() / "settings.json";
        write_text(path, c.text);
        test_support::LogCapture log;
        const SettingsLoad load = frontend::load_control_settings(path);
        EXPECT_EQ(load.status, SettingsLoad::Status::bad);
        EXPECT_NE(load.problem.find(c.problem), std::string::npos) << load.problem;
        EXPECT_EQ(load.settings, ControlSettings{});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("settings.json"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
        // The player's edit is kept beside, not overwritten.
        EXPECT_EQ(read_text(dir.path() / "settings.json.bad"), c.text);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(ControlSettingsFile, AnOversizedFileIsBadAndNeverReadWhole) {
    test_support::TempDir dir;
    const auto path = dir.path() / "settings.json";
    write_text(path, "{\"invert_y\": true" + std::string(frontend::k_settings_file_limit, ' ') + "}");
    test_support::LogCapture log;
    const SettingsLoad load = frontend::load_control_settings(path);
    EXPECT_EQ(load.status, SettingsLoad::Status::bad);
    EXPECT_NE(load.problem.find("larger than"), std::string::npos) << load.problem;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json.bad"));
}

TEST(ControlSettingsFile, ResetWritesTheDefaultsOverAnyFile) {
    test_support::TempDir dir;
    platform::set_data_folder(dir.path());
    const auto path = frontend::control_settings_path();
    EXPECT_EQ(path, dir.path() / "settings.json");
    ControlSettings odd;
    odd.input.invert_y = true;
    ASSERT_TRUE(frontend::save_control_settings(path, odd));
    EXPECT_EQ(frontend::reset_control_settings(path), ControlSettings{});
    EXPECT_EQ(frontend::load_control_settings(path).settings, ControlSettings{});
    platform::set_data_folder({});
}

}  // namespace
