#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::optional<app::CommandLine> parse(std::vector<std::string> words, std::string& error) {
    words.insert(words.begin(), "borough");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return app::parse_command_line(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, TakesTheDumpAndInputScriptFiles) {
    std::string error;
    const auto line = parse({"--headless", "--scene", "arcade", "--frames", "300", "--input-script", "drive.txt",
                             "--dump", "out.json"},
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
    const std::vector<Case> cases = {
        {{"--dump"}, "--dump"},
        {{"--dump", ""}, "--dump"},
        {{"--input-script", ""}, "--input-script"},
        {{"--input-script", "a.txt", "--replay", "b.jsonl"}, "--replay"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.words, error)) << c.words[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
