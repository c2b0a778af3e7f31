// Every loader of a hand-written JSON file reports a syntax error the same way: the file, the line and
// the column where reading stopped, so a person can go straight to the mistake.

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/city_layout.h"
#include "frontend/control_settings.h"
#include "log_capture.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/json/json_document.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/simulated_ad_settings.h"
#include "temp_dir.h"
#include "test_world.h"

namespace {

// The comma before the closing brace on line 3 is the mistake: the reader stops at the brace, column 1
// of line 4.
constexpr const char* k_broken = "{\n  \"a\": 1,\n  \"b\": 2,\n}\n";

struct LoaderCase {
    const char* loader;
    std::function<std::string(const std::filesystem::path&)> message;  // what the player or log sees
};

TEST(LoaderSyntaxErrors, EveryLoaderNamesFileLineAndColumn) {
    const LoaderCase cases[] = {
        {"city layout", [](const std::filesystem::path& f) { return content::load_city_layout(f).error; }},
        {"animator controller",
         [](const std::filesystem::path& f) { return platform::load_animator_controller(f.string()).error; }},
        {"scene file",
         [](const std::filesystem::path& f) {
             test_support::TestWorld world;
             platform::ComponentRegistry registry;
             platform::register_platform_components(registry);
             platform::SceneFileLoader loader(registry, f.parent_path());
             return loader.load_file(world.scene(), f).error;
         }},
        {"advert settings",
         [](const std::filesystem::path& f) {
             return platform::load_simulated_ad_settings(f, platform::SimulatedAdSettings{}).error;
         }},
        {"control settings",
         [](const std::filesystem::path& f) {
             test_support::LogCapture log;
             frontend::load_control_settings(f);
             return log.lines().empty() ? std::string() : log.lines()[0];
         }},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.loader);
        test_support::TempDir dir;
        const auto file = dir.path() / "broken.json";
        std::ofstream(file) << k_broken;
        const std::string message = c.message(file);
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        const bool located = message.find(file.string() + ":4:1: not valid JSON") != std::string::npos ||
                             message.find("line 4, column 1: not valid JSON") != std::string::npos;
        EXPECT_TRUE(located) << message;
    }
}

TEST(JsonDocument, PositionsCountLinesAndColumnsFromOne) {
    struct Case {
        const char* text;
        std::size_t line, column;
    } const cases[] = {
        {"[1, 2", 1, 6},          // ran out of input after the last byte
        {"\n\n  x", 3, 3},        // an unknown word
        {"{\"a\": tru}", 1, 10},  // the brace that cut the literal short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::JsonDocument doc = platform::parse_json_document(c.text, "t.json");
        ASSERT_FALSE(doc.ok());
        EXPECT_EQ(doc.line, c.line) << doc.error;
        EXPECT_EQ(doc.column, c.column) << doc.error;
        EXPECT_EQ(doc.error.rfind("t.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) +
                                      ": not valid JSON (",
                                  0),
                  0u)
            << doc.error;
    }
    EXPECT_TRUE(platform::parse_json_document("{\"a\": [1, 2.5, \"x\"]}", "t.json").ok());
}

}  // namespace
