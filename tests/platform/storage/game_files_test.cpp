#include "platform/storage/game_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/game_files_testing.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileRead;

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_plain(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

fs::path temporary_of(fs::path path) {
    path += ".tmp";
    return path;
}

class GameFilesTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_.path() / "Pistol.dat"; }
    test_support::TempDir folder_;
};

TEST_F(GameFilesTest, AtomicWriteCreatesAndReplacesWithNoTemporaryLeft) {
    test_support::LogCapture log;
    EXPECT_TRUE(platform::write_file_atomic(file(), bytes_of("first")));
    EXPECT_EQ(read_all(file()), "first");

    // A temporary file left by a crash is simply overwritten by the next write.
    write_plain(temporary_of(file()), std::string(5000, 'z'));
    EXPECT_TRUE(platform::write_file_atomic(file(), bytes_of("second, longer")));
    EXPECT_EQ(read_all(file()), "second, longer");
    EXPECT_TRUE(platform::write_file_atomic(file(), {}));
    EXPECT_EQ(fs::file_size(file()), 0u);

    EXPECT_FALSE(fs::exists(temporary_of(file())));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameFilesTest, FailureBeforeTheRenameKeepsTheOldFileAndRemovesTheTemporary) {
    ASSERT_TRUE(platform::write_file_atomic(file(), bytes_of("owned, 3 upgrades")));
    test_support::LogCapture log;
    platform::testing::fail_next_atomic_write_before_rename();
    EXPECT_FALSE(platform::write_file_atomic(file(), bytes_of("half-written replacement")));
    EXPECT_EQ(read_all(file()), "owned, 3 upgrades");
    EXPECT_FALSE(fs::exists(temporary_of(file())));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];

    // One injection, one failure.
    EXPECT_TRUE(platform::write_file_atomic(file(), bytes_of("next")));
    EXPECT_EQ(read_all(file()), "next");
}

TEST_F(GameFilesTest, AtomicWriteFailsCleanlyWhereNoFileCanBe) {
    struct Case {
        const char* what;
        fs::path path;
        const char* cause;
    };
    fs::create_directory(folder_.path() / "a folder.dat");
    const std::vector<Case> cases = {
        {"missing folder", folder_.path() / "missing" / "Pistol.dat", "No such file or directory"},
        {"a folder in the file's place", folder_.path() / "a folder.dat", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::LogCapture log;
        EXPECT_FALSE(platform::write_file_atomic(c.path, bytes_of("x")));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.path.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.cause), std::string::npos) << log.lines()[0];
        EXPECT_FALSE(fs::exists(temporary_of(c.path)));
    }
    EXPECT_TRUE(fs::is_directory(folder_.path() / "a folder.dat"));
}

TEST_F(GameFilesTest, ReadReportsEachStatusAndNeverReadsPastTheLimit) {
    write_plain(folder_.path() / "ten.dat", "0123456789");
    write_plain(folder_.path() / "empty.dat", "");
    fs::create_directory(folder_.path() / "folder.dat");
    ASSERT_EQ(::mkfifo((folder_.path() / "pipe.dat").c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::size_t max_bytes;
        FileRead::Status status;
        std::string bytes;
        bool logs;
    };
    const std::vector<Case> cases = {
        {"ten.dat", 10, FileRead::Status::ok, "0123456789", false},
        {"ten.dat", 1000, FileRead::Status::ok, "0123456789", false},
        {"ten.dat", 9, FileRead::Status::too_large, "", false},
        {"empty.dat", 0, FileRead::Status::ok, "", false},
        {"absent.dat", 100, FileRead::Status::missing, "", false},
        {"absent folder/x.dat", 100, FileRead::Status::missing, "", false},
        {"ten.dat/inside", 100, FileRead::Status::missing, "", false},
        {"folder.dat", 100, FileRead::Status::error, "", true},
        {"pipe.dat", 100, FileRead::Status::error, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.max_bytes));
        test_support::LogCapture log;
        const FileRead read = platform::read_file(folder_.path() / c.name, c.max_bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.bytes);
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
        if (c.logs && !log.lines().empty()) {
            EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        }
    }
}

TEST_F(GameFilesTest, ExistsAndRenameReplaceOrReportFailure) {
    write_plain(folder_.path() / "a.dat", "a");
    write_plain(folder_.path() / "b.dat", "b");
    EXPECT_TRUE(platform::file_exists(folder_.path() / "a.dat"));
    EXPECT_FALSE(platform::file_exists(folder_.path() / "c.dat"));

    EXPECT_TRUE(platform::rename_file(folder_.path() / "a.dat", folder_.path() / "b.dat"));
    EXPECT_FALSE(platform::file_exists(folder_.path() / "a.dat"));
    EXPECT_EQ(read_all(folder_.path() / "b.dat"), "a");

    test_support::LogCapture log;
    EXPECT_FALSE(platform::rename_file(folder_.path() / "a.dat", folder_.path() / "d.dat"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find((folder_.path() / "a.dat").string()), std::string::npos) << log.lines()[0];
}

TEST(SafeFileName, OnlyOneOrdinaryPathComponentIsAccepted) {
    struct Case {
        std::string_view name;
        bool safe;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"Pistol", true},
        {"first_meet", true},
        {"a.b", true},
        {"名前", true},
        {"with spaces ", true},
        {" leading space", true},
        {"..x", true},
        {"x..", true},
        {"...", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/abs", false},
        {"trailing/", false},
        {"..\\x", false},
        {"a\\b", false},
        {"a\0b"sv, false},
        {"\0"sv, false},
        {"tab\tname", false},
        {"line\nbreak", false},
        {"\x7f", false},
        {"esc\x1b[0m", false},
        {"c1\xc2\x85next", false},
        {"latin \xc2\xa0nbsp", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::is_safe_file_name(c.name), c.safe)
            << "name of " << c.name.size() << " bytes: \"" << std::string(c.name) << "\"";
    }
}

}  // namespace
