// Runs the decoder over every file of the fuzz corpus, so an input the fuzzer once found stays an
// ordinary test. "good-*" files must decode, "bad-*" files must be refused with a reason; any other
// file (a crash or hang input saved by the fuzzer) must merely come back without a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "save/nrbf_codec.h"

namespace {

std::vector<std::uint8_t> read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveCorpus, EveryCorpusFileGivesItsResult) {
    const std::filesystem::path folder = BOROUGH_SAVE_CORPUS_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    bool saw_good = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const save::DecodeResult result = save::decode_record(read_all(entry.path()));
        if (name.starts_with("good-")) {
            saw_good = true;
            EXPECT_TRUE(result.record) << result.reason;
        } else if (name.starts_with("bad-")) {
            EXPECT_FALSE(result.record);
            EXPECT_NE(result.reason, "");
        } else {
            EXPECT_NE(result.record.has_value(), !result.reason.empty());
        }
    }
    EXPECT_TRUE(saw_good) << "the seed files are missing from " << folder;
}

}  // namespace
