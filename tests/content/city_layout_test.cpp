/*
 * Feeds shipped, edited and damaged city descriptions to the layout loader and checks either the
 * resulting layout or the exact start of the error. Most tests take a shipped file as raw JSON,
 * change it in memory and hand the text to parse_city_layout with a made-up source name, which the
 * error must repeat. The file-reading path, load_city_layout, is tested with the real files, a
 * missing one and a truncated one.
 */
#include "content/city_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "temp_dir.h"

namespace {

using nlohmann::json;

// Reads the file as plain JSON without going through the layout loader, so a test can edit fields
// before parsing. json::parse throws if the file can't be opened, which fails the calling test.
json shipped(const char* name) {
    std::ifstream in(std::string(BOROUGH_TEST_ASSET_DIR) + "/cities/" + name + ".json");
    return json::parse(in);
}

TEST(CityLayout, ShippedLayoutsLoad) {
    for (const char* name : {"first", "secnd"}) {
        const content::CityLayoutLoad load = content::load_city_layout(content::city_layout_path(name));
        // Stops here on a failed load, because the lines below dereference load.layout.
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.layout->name, name);
        // Streets run along both outer edges as well as between blocks, so n columns need n + 1
        // streets.
        EXPECT_EQ(static_cast<int>(load.layout->streets_x.size()), load.layout->columns + 1);
        EXPECT_EQ(static_cast<int>(load.layout->streets_z.size()), load.layout->rows + 1);
    }
}

TEST(CityLayout, OptionalSectionsTakeDefaults) {
    json j = shipped("first");
    j.erase("lamps");
    j.erase("paths");
    j.erase("parks");
    j.erase("landmarks");
    const content::CityLayoutLoad load = content::parse_city_layout(j.dump(), "city.json");
    ASSERT_TRUE(load) << load.error;
    // The section holding this value was erased above, so 2 lamps per block and the 8 m node
    // spacing below are the parser's own defaults.
    EXPECT_EQ(load.layout->lamps.per_block, 2);
    EXPECT_FLOAT_EQ(load.layout->car_node_spacing, 8.0f);
    EXPECT_TRUE(load.layout->parks.empty());
}

// Each broken description is refused with the file, the field and what is wrong.
TEST(CityLayout, BrokenDescriptionsNameTheFileAndField) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* expected;  // the part of the message after "broken.json: "
    };
    // The edits start from the shipped first city, so some expected numbers depend on that file.
    // Its grid has five columns and six streets across: with blocks 150 m wide, 5 x 150 = 750 plus
    // 64 m of streets gives the 814 in the message.
    const Case cases[] = {
        {"unknown top-level field", [](json& j) { j["sead"] = 1; }, "sead: unknown field"},
        {"unknown nested field", [](json& j) { j["grid"]["colums"] = 3; }, "grid.colums: unknown field"},
        {"missing field", [](json& j) { j.erase("seed"); }, "seed: missing"},
        {"negative seed", [](json& j) { j["seed"] = -1; }, "seed: must be from 0 to 4294967295"},
        {"seed past 32 bits", [](json& j) { j["seed"] = 4294967296LL; },
         "seed: must be from 0 to 4294967295"},
        {"text for a number", [](json& j) { j["grid"]["block_width"] = "wide"; },
         "grid.block_width: must be a number"},
        {"fractional count", [](json& j) { j["grid"]["rows"] = 2.5; }, "grid.rows: must be a whole number"},
        {"block too small", [](json& j) { j["grid"]["block_depth"] = 4; },
         "grid.block_depth: must be from 16 to 200"},
        {"city too large", [](json& j) { j["grid"]["block_width"] = 150; },
         "grid: the city is 814 x 170 m; at most 600"},
        {"street count", [](json& j) { j["streets_x"].erase(0); }, "streets_x: must list 6 streets (is 5)"},
        {"street not an object", [](json& j) { j["streets_z"][1] = 10; }, "streets_z[1]: must be an object"},
        {"street too narrow", [](json& j) { j["streets_z"][2]["width"] = 3; },
         "streets_z[2].width: must be from 6 to 40"},
        {"lanes too narrow", [](json& j) { j["streets_x"][3]["lanes"] = 2; },
         "streets_x[3].lanes: 2 lanes each way"},
        {"sidewalk above the step", [](json& j) { j["sidewalk"]["height"] = 0.5; },
         "sidewalk.height: must be from 0"},
        {"heights reversed", [](json& j) { j["buildings"]["max_height"] = 5; },
         "buildings.max_height: must not be below"},
        {"no colours", [](json& j) { j["buildings"]["colours"] = json::array(); },
         "buildings.colours: must list 1 to 32"},
        {"colour of two",
         [](json& j) {
             // nlohmann::json turns this braced list into a JSON array of two numbers, one short
             // of a colour.
             j["buildings"]["colours"][0] = {0.5, 0.5};
         },
         "buildings.colours[0]: must be [r, g, b]"},
        {"colour out of range", [](json& j) { j["buildings"]["colours"][1][2] = 2; },
         "buildings.colours[1][2]: must be from 0 to 1"},
        {"park outside the grid",
         [](json& j) {
             // Column 9 lies past the last of the grid's five columns, 0 to 4, while row 0 is
             // valid, so the error points at element [0].
             j["parks"][0] = {9, 0};
         },
         "parks[0][0]: must be from 0 to 4"},
        {"park and landmark on one block",
         [](json& j) {
             // This is the block the file's first landmark stands on. The clash is reported
             // against the landmark, not the park.
             j["parks"][0] = {3, 2};
         },
         "landmarks[0].block: block already holds"},
        {"unknown landmark", [](json& j) { j["landmarks"][0]["kind"] = "castle"; },
         "landmarks[0].kind: must be \"tower\""},
        {"lamp count", [](json& j) { j["lamps"]["per_block"] = 5; }, "lamps.per_block: must be from 0 to 4"},
        {"nodes closer than arrival", [](json& j) { j["paths"]["walk_node_spacing"] = 2; },
         "paths.walk_node_spacing: must be from 4"},
        {"bad start side", [](json& j) { j["start"]["side"] = "up"; }, "start.side: must be \"north\""},
        {"top level array", [](json& j) { j = json::array(); }, "(top level): must be an object"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one edit can't cause or hide the error of the next.
        json j = shipped("first");
        c.edit(j);
        const content::CityLayoutLoad load = content::parse_city_layout(j.dump(), "broken.json");
        EXPECT_FALSE(load) << c.what;
        // rfind with position 0 finds only a match at the very start, making this a prefix test.
        // Cases may therefore give just the first part of a message, such as a range without its
        // upper limit.
        EXPECT_EQ(load.error.rfind(std::string("broken.json: ") + c.expected, 0), 0u)
            << c.what << ": " << load.error;
    }
}

// Corrupting any one byte either still reads as a layout or is refused with the source's name, never
// anything worse (the parser must not throw on bad data).
TEST(CityLayout, OneCorruptByteIsAcceptedOrCleanlyRefused) {
    // Indented output spreads the text over many lines, so line breaks and indentation are among
    // the bytes that get replaced.
    const std::string good = shipped("secnd").dump(1);
    int refused = 0;
    // Tries every third byte with five replacements, which keeps the number of parses down.
    for (std::size_t i = 0; i < good.size(); i += 3) {
        for (const char c : {'x', '"', '9', '-', '}'}) {
            std::string text = good;
            // Writing the same character would leave the text intact, and there would be nothing
            // to test.
            if (text[i] == c) continue;
            text[i] = c;
            const content::CityLayoutLoad load = content::parse_city_layout(text, "flipped.json");
            // Acceptance is a valid outcome too: a digit replaced by 9 can still be a legal value.
            if (!load) {
                ++refused;
                EXPECT_EQ(load.error.rfind("flipped.json:", 0), 0u) << load.error;
            }
        }
    }
    // Shows that the error check above really ran, and didn't pass because nearly everything was
    // accepted.
    EXPECT_GT(refused, 100);
}

TEST(CityLayout, UnreadableFilesNameThePath) {
    test_support::TempDir dir;
    const auto missing = dir.path() / "nowhere.json";
    content::CityLayoutLoad load = content::load_city_layout(missing);
    EXPECT_FALSE(load);
    // Compares the whole message; "(file)" stands where a field name would otherwise be.
    EXPECT_EQ(load.error, missing.string() + ": (file): no such file");

    std::string text = shipped("first").dump();
    text.resize(text.size() / 2);  // cut off mid-way
    const auto cut = dir.path() / "cut.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(cut) << text;
    load = content::load_city_layout(cut);
    EXPECT_FALSE(load);
    EXPECT_EQ(load.error.rfind(cut.string() + ":1:", 0), 0u) << load.error;
    EXPECT_NE(load.error.find("not valid JSON"), std::string::npos) << load.error;
}

}  // namespace
