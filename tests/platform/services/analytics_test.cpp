/*
 * Checks local analytics, which appends events as JSON lines to a file in the data folder, and its
 * dependency check, which finishes on a later update. Recording depends on the collection switch
 * at the moment an event is logged. The fixture gives each test its own data folder, so the file
 * starts out absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/analytics.h"
#include "platform/storage/data_folder.h"
#include "temp_dir.h"
#include "test_world.h"

namespace {

// Parsing throws on a line that isn't complete JSON, so an unescaped newline inside a value would
// fail here. A file that can't be opened gives an empty list.
std::vector<nlohmann::json> read_lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The folder member is built before the constructor body and destroyed after the destructor body,
// so the data folder setting never outlives it.
class Analytics : public ::testing::Test {
protected:
    Analytics() { platform::set_data_folder(folder_.path()); }
    ~Analytics() override { platform::set_data_folder({}); }
    test_support::TempDir folder_;
};

}  // namespace

TEST_F(Analytics, NothingIsWrittenBeforeCollectionIsEnabledAndEverythingAfter) {
    platform::LocalAnalytics analytics;
    EXPECT_EQ(analytics.file(), folder_.path() / "analytics.jsonl");

    analytics.log_event("level_start", {{"scene", std::string("first")}});
    EXPECT_FALSE(std::filesystem::exists(analytics.file())) << "recorded before collection was enabled";

    // The first enabling writes session_start ahead of any event.
    analytics.set_collection_enabled(true);
    analytics.log_event("level_start",
                        {{"scene", std::string("first \"quoted\"\n")}, {"wave", std::int64_t{3}}});
    analytics.set_collection_enabled(false);
    // Dropped, not held back: enabling again below does not bring it out.
    analytics.log_event("level_end");
    analytics.set_collection_enabled(true);  // the session started once already

    const std::vector<nlohmann::json> lines = read_lines(analytics.file());
    // Two lines remain from five calls: session_start and the one level_start logged while
    // enabled.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["event"], "level_start");
    // The quotes and the newline must come back unchanged after being escaped in the file.
    EXPECT_EQ(lines[1]["parameters"]["scene"], "first \"quoted\"\n");
    EXPECT_EQ(lines[1]["parameters"]["wave"], 3);
}

TEST_F(Analytics, TheDependencyCheckFinishesOnALaterFrameWhateverItsResult) {
    for (const platform::DependencyStatus status :
         {platform::DependencyStatus::available, platform::DependencyStatus::unavailable}) {
        platform::LocalAnalytics analytics;
        analytics.set_dependency_result(status);
        const platform::AsyncHandle<platform::DependencyStatus> check =
            analytics.check_and_fix_dependencies();
        EXPECT_FALSE(check->is_done()) << "done inside the call";
        analytics.update();
        ASSERT_TRUE(check->is_done());
        // Unavailable is an ordinary result, so the handle finishes without an error in both
        // cases.
        EXPECT_FALSE(check->has_error());
        EXPECT_EQ(check->result(), status);
    }
}

// The world is here to advance the frame count, which is what separates a repeated update from one
// in a new frame.
TEST_F(Analytics, ARequestMadeDuringAFrameIsNotDoneBeforeTheNextFrame) {
    test_support::TestWorld world;
    platform::LocalAnalytics analytics;
    world.step();
    analytics.update();  // as the services system does at the start of each frame
    const auto check = analytics.check_and_fix_dependencies();
    analytics.update();  // a second update in the same frame
    EXPECT_FALSE(check->is_done());
    world.step();
    analytics.update();
    EXPECT_TRUE(check->is_done());
}
