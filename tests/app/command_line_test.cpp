/*
 * Checks how command line words become an app::CommandLine, and which words are refused with what
 * message. Each test passes its words through parse(), which lays them out as main() would receive
 * them and returns either the parsed options or nothing with the error text filled in. Accepted
 * lines are compared field by field, while refused ones run from tables that pair the words with a
 * piece of the expected message.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the words by value because it adds to them and hands out writable pointers into them.
std::optional<app::CommandLine> parse(std::vector<std::string> words, std::string& error) {
    // The program name fills argv[0]. It goes in before any pointer is taken, since inserting
    // moves the strings and would leave earlier pointers stale.
    words.insert(words.begin(), "borough");
    std::vector<char*> argv;
    // Iterates by reference: a copy would die at the end of each pass and leave its pointer
    // dangling.
    for (std::string& word : words)
        argv.push_back(word.data());
    return app::parse_command_line(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, TakesTheDumpAndInputScriptFiles) {
    std::string error;
    const auto line = parse({"--headless", "--scene", "arcade", "--frames", "300", "--input-script",
                             "drive.txt", "--dump", "out.json"},
                            error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->input_script, "drive.txt");
    EXPECT_EQ(line->dump, "out.json");
}

TEST(CommandLine, RefusesMissingFileNamesAndTwoInputSources) {
    struct Case {
        std::vector<std::string> words;
        std::string mentions;
    };
    // A file name can be absent or an empty string, and both are refused. In the last row each
    // flag is valid alone, but a script and a replay cannot both supply the input.
    const std::vector<Case> cases = {
        {{"--dump"}, "--dump"},
        {{"--dump", ""}, "--dump"},
        {{"--input-script", ""}, "--input-script"},
        {{"--input-script", "a.txt", "--replay", "b.jsonl"}, "--replay"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.words, error)) << c.words[0];
        // Only the flag's name is looked for, so the rest of the wording is free to change.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(CommandLine, TakesASeedAndFramesToDumpAt) {
    std::string error;
    const auto line = parse({"--headless", "--scene", "assets/scenes/yard.json", "--frames", "600", "--seed",
                             "4294967295", "--dump", "out.json", "--dump-at", "0,60,600"},
                            error);
    ASSERT_TRUE(line) << error;
    // The largest value 32 unsigned bits hold; the next number up, 4294967296, is refused in the
    // test below.
    EXPECT_EQ(line->seed, 4294967295u);
    EXPECT_EQ(line->dump_at, (std::vector<long>{0, 60, 600}));
    // Tells a scene named by the user from one left at its default, as the plain line further down
    // shows.
    EXPECT_TRUE(line->scene_given);
    EXPECT_EQ(line->scene, "assets/scenes/yard.json");
    const auto plain = parse({"--headless", "--frames", "1"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->seed);
    EXPECT_FALSE(plain->scene_given);
    EXPECT_FALSE(plain->quality) << "without the flag the platform's level stands";
    const auto great = parse({"--headless", "--frames", "1", "--quality", "0"}, error);
    ASSERT_TRUE(great) << error;
    // Level 0 is a valid choice, the lowest of the four accepted.
    EXPECT_EQ(great->quality, 0);
}

TEST(CommandLine, RefusesBadSeedsAndFrameLists) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // Each error is a substring, so some rows give the full sentence and others just the telling
    // part. The list "60,,90" fails on its empty middle item, quoted as ''; "60,60" fails because
    // frames must strictly increase, not merely stay in order.
    const std::vector<Case> cases = {
        {{"--seed", "-1"}, "--seed needs a whole number 0..4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--seed", ""}, "--seed needs a whole number"},
        {{"--dump", "o.json", "--dump-at", "60,,90"},
         "--dump-at takes frame numbers >= 0 separated by commas, not ''"},
        {{"--dump", "o.json", "--dump-at", "60,-5"}, "not '-5'"},
        {{"--dump", "o.json", "--dump-at", "90,60"}, "--dump-at frames must increase (60 after 90)"},
        {{"--dump", "o.json", "--dump-at", "60,60"}, "must increase"},
        {{"--dump-at", "60"}, "--dump-at needs --dump FILE"},
        {{"--headless", "--frames", "5", "--screenshot", "a.png"}, "--headless draws nothing"},
        {{"--quality", "4"}, "--quality takes 0, 1, 2 or 3, not '4'"},
        {{"--quality", "-1"}, "not '-1'"},
        {{"--quality", "1.5"}, "not '1.5'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Naming words[1] is possible because every row here has at least two words.
        EXPECT_FALSE(parse(c.words, error)) << c.words[0] << " " << c.words[1];
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(CommandLine, HeadlessRunsRecordAndReplay) {
    std::string error;
    const auto recording = parse({"--headless", "--frames", "60", "--record", "run.jsonl"}, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->record, "run.jsonl");
    // No --frames is given here, unlike the recording above, and the line is still accepted.
    const auto replaying = parse({"--headless", "--replay", "run.jsonl"}, error);
    ASSERT_TRUE(replaying) << error;
    EXPECT_EQ(replaying->replay, "run.jsonl");
}

}  // namespace
