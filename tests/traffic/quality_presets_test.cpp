// The quality presets as data: the shipped table, refused files, and what applying one changes.

#include <gtest/gtest.h>

#include <string>

#include "ai/enemy_subscribe.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "test_world.h"
#include "traffic/ai_manager.h"
#include "traffic/quality_presets.h"

namespace {

using traffic::QualityPreset;

TEST(QualityPresets, TheShippedTableHasTheFourRows) {
    const traffic::QualityPresetsLoad load = traffic::load_quality_presets(traffic::quality_presets_path());
    // An assertion rather than an expectation, because the loop below dereferences the presets.
    ASSERT_TRUE(load.presets) << load.error;
    struct Row {
        float far_clip;
        int cars, human, car_radius, human_radius;
    };
    // The index of a row is its quality level, so this needs one row for each level the loop
    // visits. A change to the shipped table has to be repeated here.
    const Row rows[] = {{500, 10, 10, 90, 80}, {250, 7, 7, 80, 60}, {250, 5, 5, 60, 35}, {250, 3, 3, 40, 25}};
    for (int level = 0; level < traffic::k_quality_levels; ++level) {
        const QualityPreset& p = (*load.presets)[static_cast<std::size_t>(level)];
        const Row& r = rows[level];
        EXPECT_EQ(p.quality_level, level);
        EXPECT_FLOAT_EQ(p.far_clip, r.far_clip) << level;
        EXPECT_EQ(p.cars, r.cars) << level;
        EXPECT_EQ(p.human, r.human) << level;
        EXPECT_EQ(p.radius_for_creating_ai_cars, r.car_radius) << level;
        EXPECT_EQ(p.radius_for_creating_ai_humans, r.human_radius) << level;
    }
}

// Wraps the given row, a complete JSON object, as entry 1 of a four-entry document. The other
// three entries are valid, so a refusal can only come from the row passed in.
std::string rows(const std::string& second_row) {
    // Starts after the level field and ends with the closing brace, because each use below
    // supplies its own opening brace and level.
    const std::string row = R"("far_clip": 250, "cars": 7, "human": 7, "radius_for_creating_ai_cars": 80, )"
                            R"("radius_for_creating_ai_humans": 60})";
    return R"({"presets": [{"quality_level": 0, )" + row + ", " + second_row + R"(, {"quality_level": 2, )" +
           row + R"(, {"quality_level": 3, )" + row + "]}";
}

TEST(QualityPresets, BadFilesAreRefusedNamingTheFileAndTheField) {
    const std::string good_row = R"({"quality_level": 1, "far_clip": 250, "cars": 7, "human": 7, )"
                                 R"("radius_for_creating_ai_cars": 80, "radius_for_creating_ai_humans": 60})";
    // The unedited row has to parse first; otherwise the refusals below could be caused by
    // something other than the edit under test.
    ASSERT_TRUE(traffic::parse_quality_presets(rows(good_row), "q.json").presets)
        << traffic::parse_quality_presets(rows(good_row), "q.json").error;
    struct Case {
        std::string text;
        std::string error;
    };
    // Swaps the first match of one piece of the good row. If the piece is not there, find gives
    // npos and replace throws, so a mistyped case fails instead of testing the unedited row. The
    // opening quote in "cars" keeps it from matching inside radius_for_creating_ai_cars.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string row = good_row;
        row.replace(row.find(from), from.size(), to);
        return rows(row);
    };
    // Each error is a fragment that must occur somewhere in the message, so a case pins only as
    // much wording as it lists. The edits cover a level out of its place, a negative count, a
    // fraction, a zero distance and a misspelt key.
    const Case cases[] = {
        {"{", "q.json:1:2: not valid JSON"},
        {R"({"presets": []})", "q.json: presets: must list 4 presets (is 0)"},
        {with(R"("quality_level": 1)", R"("quality_level": 2)"),
         "presets[1].quality_level: row 1 must be level 1"},
        {with(R"("cars": 7)", R"("cars": -1)"), "presets[1].cars"},
        {with(R"("cars": 7)", R"("cars": 7.5)"), "presets[1].cars"},
        {with(R"("far_clip": 250)", R"("far_clip": 0)"), "presets[1].far_clip"},
        {with(R"("human": 7)", R"("humans": 7)"), "presets[1]"},
        {R"({"presets": [], "extra": 1})", "extra"},
    };
    for (const Case& c : cases) {
        const traffic::QualityPresetsLoad load = traffic::parse_quality_presets(c.text, "q.json");
        EXPECT_FALSE(load.presets) << c.text;
        EXPECT_NE(load.error.find(c.error), std::string::npos) << load.error;
    }
    // A file that cannot be found is reported in the same shape, with "(file)" where the field
    // name would be.
    const traffic::QualityPresetsLoad missing = traffic::load_quality_presets("/nonexistent/q.json");
    EXPECT_NE(missing.error.find("/nonexistent/q.json: (file): no such file"), std::string::npos);
}

TEST(QualityPresets, APresetSetsTheLevelTheFarClipTheLimitsAndTheRadii) {
    test_support::TestWorld world;
    platform::GameObject& eye = world.create("Main Camera");
    eye.set_tag("MainCamera");
    auto& camera = eye.add_component<platform::Camera>();
    auto& manager = world.create("AI_Manager").add_component<traffic::AI_Manager>();
    // Level 2 is the row with far clip 250, five cars, five humans and radii 60 and 35, which are
    // the numbers expected below.
    const QualityPreset* low = traffic::quality_preset(2);
    ASSERT_NE(low, nullptr);
    traffic::apply_quality_preset(*low);
    EXPECT_EQ(traffic::AI_Manager::quality_level, 2);
    EXPECT_EQ(platform::quality_level(), 2);
    EXPECT_FLOAT_EQ(camera.far_clip, 250.0f);
    EXPECT_EQ(manager.cars, 5);
    EXPECT_EQ(manager.human, 5);
    EXPECT_EQ(manager.radius_for_creating_ai_cars, 60);
    EXPECT_EQ(manager.radius_for_creating_ai_humans, 35);
    // Levels run from 0 to 3, so 4 and -1 are the nearest values outside on either side. Looking
    // one up gives null, and choosing one returns false.
    EXPECT_EQ(traffic::quality_preset(4), nullptr);
    EXPECT_FALSE(traffic::choose_quality_preset(-1));
    // The platform's level is not held by this test's world, so it is set to 1 again before other
    // tests run.
    platform::set_quality_level(1);
}

TEST(QualityPresets, APresetChosenBeforeTheSceneIsTheOneItsManagerStartsWith) {
    ASSERT_TRUE(traffic::choose_quality_preset(0));
    test_support::TestWorld world;
    auto& manager = world.create("AI_Manager").add_component<traffic::AI_Manager>();
    // Differs from the 80 of level 0, so the check below can tell the preset's value from this
    // one.
    manager.radius_for_creating_ai_humans = 60;  // the scene's own value, replaced by the choice
    // The manager takes up the stored choice in its first step, after the scene's values have been
    // written.
    world.step();
    EXPECT_EQ(traffic::AI_Manager::quality_level, 0);
    EXPECT_EQ(manager.radius_for_creating_ai_humans, 80);
    EXPECT_EQ(ai::EnemySubscribe::radius_to_destroy_human, 80) << "the despawn distance is the preset's";
    // The choice was made before the world existed and would outlast it, so it is dropped here to
    // keep later managers from starting with it.
    traffic::clear_quality_preset_choice();
    platform::set_quality_level(1);
}

}  // namespace
