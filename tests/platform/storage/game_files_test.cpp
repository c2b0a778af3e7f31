/*
 * Checks the file helpers the game stores its data with: atomic replacement, bounded reading,
 * renaming and the test for acceptable file names. An atomic write goes to a temporary file beside
 * the target and is then renamed over it, so a reader finds either the old content or the new.
 * Set-up and checks mostly use plain streams, which keeps them independent of the helpers being
 * tested. Many tests also capture the log, because a failure has to be reported in a single line
 * and a success in none. Cases that need another user or a shortage of descriptors run in a child
 * process.
 */
#include "platform/storage/game_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/game_files_testing.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileRead;

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

// A file that cannot be opened reads as an empty string, so comparing with expected text also
// fails when the file is missing.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_plain(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Appends to the whole name, giving Pistol.dat.tmp. This fixed name has no number parts, so
// temporaries_in does not count it.
fs::path temporary_of(fs::path path) {
    path += ".tmp";
    return path;
}

class GameFilesTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_.path() / "Pistol.dat"; }
    test_support::TempDir folder_;
};

// Relies on the writer's own recogniser, so an empty result means something only as long as the
// AtomicWriteTemporary test below passes.
std::vector<std::string> temporaries_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (platform::is_atomic_write_temporary(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST_F(GameFilesTest, AtomicWriteCreatesAndReplacesWithNoTemporaryLeft) {
    test_support::LogCapture log;
    EXPECT_TRUE(platform::write_file_atomic(file(), bytes_of("first")));
    EXPECT_EQ(read_all(file()), "first");
    EXPECT_TRUE(platform::write_file_atomic(file(), bytes_of("second, longer")));
    EXPECT_EQ(read_all(file()), "second, longer");
    // Empty content is a valid write: the file is replaced by one of zero length, neither refused
    // nor deleted.
    EXPECT_TRUE(platform::write_file_atomic(file(), {}));
    EXPECT_EQ(fs::file_size(file()), 0u);
    EXPECT_TRUE(temporaries_in(folder_.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameFilesTest, WhatSitsAtTheOldTemporaryNameIsNeitherFollowedNorTouched) {
    // A link planted where earlier builds put their temporary file, aimed outside the folder.
    test_support::TempDir outside;
    const fs::path victim = outside.path() / "victim.txt";
    write_plain(victim, "not the game's");
    // Opening this name for writing would follow the link and overwrite the victim outside the
    // folder.
    fs::create_symlink(victim, temporary_of(file()));
    const fs::path stale = folder_.path() / "Rifle.dat.tmp";
    // The 5000 old bytes are far longer than the new "rifle", so reusing this file without cutting
    // it would leave a tail of z in Rifle.dat.
    write_plain(stale, std::string(5000, 'z'));

    test_support::LogCapture log;
    ASSERT_TRUE(platform::write_file_atomic(file(), bytes_of("owned")));
    ASSERT_TRUE(platform::write_file_atomic(folder_.path() / "Rifle.dat", bytes_of("rifle")));
    EXPECT_EQ(read_all(file()), "owned");
    EXPECT_EQ(read_all(victim), "not the game's");
    // The link must still be a link: a writer that had used this name would have renamed it onto
    // the target.
    EXPECT_TRUE(fs::is_symlink(temporary_of(file())));
    EXPECT_EQ(read_all(folder_.path() / "Rifle.dat"), "rifle");
    EXPECT_TRUE(temporaries_in(folder_.path()).empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(AtomicWriteTemporary, OnlyTheWritersOwnNamesCount) {
    // A match needs a non-empty file name, then ".tmp-", digits, a dash and digits. So
    // "Pistol.dat.tmp--1" fails for its empty first number, "42x" for the letter, and ".tmp-1-2"
    // because nothing stands before the suffix.
    const std::pair<const char*, bool> cases[] = {
        {"Pistol.dat.tmp-4242-0", true}, {"settings.json.tmp-1-17", true},
        {"Pistol.dat.tmp", false},       {"Pistol.dat.tmp-4242", false},
        {"Pistol.dat.tmp-4242-", false}, {"Pistol.dat.tmp--1", false},
        {"Pistol.dat.tmp-42x-1", false}, {".tmp-1-2", false},
        {"Pistol.dat", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(platform::is_atomic_write_temporary(name), temporary) << name;
}

// Two processes (two copies of the game, say) replace one file over and over while a reader reads
// it: every read must see one writer's whole file, never an empty or partial one.
TEST_F(GameFilesTest, TwoWritersNeverExposeAnEmptyOrPartialFile) {
    // The two contents differ in both letter and length, so a cut or mixed file equals neither of
    // them.
    const std::string contents[2] = {std::string(181, 'a'), std::string(900, 'b')};
    // Written before the fork, so the reader has a complete file from its first read on and a
    // missing one counts as torn.
    ASSERT_TRUE(platform::write_file_atomic(file(), bytes_of(contents[0])));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // The child must leave through _exit: returning would run the fixture's clean-up and the
        // remaining tests a second time.
        if (writers[w] == 0) {
            int failed = 0;
            for (int i = 0; i < 60; ++i)
                failed += platform::write_file_atomic(file(), bytes_of(contents[w])) ? 0 : 1;
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    int reads = 0;
    int torn = 0;
    int running = 2;
    while (running > 0) {
        // The limit lies well above the longer content of 900 bytes, so a whole file is not turned
        // down for its size.
        const FileRead read = platform::read_file(file(), 4096);
        const std::string got(read.bytes.begin(), read.bytes.end());
        ++reads;
        if (read.status != FileRead::Status::ok || (got != contents[0] && got != contents[1])) ++torn;
        // Counted afresh each round. With WNOHANG, waitpid returns 0 while a child still runs, its
        // pid once when it has ended, and -1 after that, so only 0 counts as running.
        running = 0;
        for (const pid_t writer : writers)
            running += ::waitpid(writer, nullptr, WNOHANG) == 0 ? 1 : 0;
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // A single read could have come after both writers had finished and would prove nothing about
    // overlap.
    EXPECT_GT(reads, 1);
    EXPECT_TRUE(temporaries_in(folder_.path()).empty());
}

TEST_F(GameFilesTest, ANameTooLongForItsTemporaryIsRefusedWithOneLine) {
    // The limit is on the final name, because the temporary name made from it is longer still. A
    // name of exactly the limit works, and one more byte is refused.
    const std::string longest(platform::max_game_file_name_bytes, 'n');
    EXPECT_TRUE(platform::write_file_atomic(folder_.path() / longest, bytes_of("fits")));
    test_support::LogCapture log;
    EXPECT_FALSE(platform::write_file_atomic(folder_.path() / (longest + "x"), bytes_of("too long")));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("longer than"), std::string::npos) << log.lines()[0];
}

TEST_F(GameFilesTest, FailureBeforeTheRenameKeepsTheOldFileAndRemovesTheTemporary) {
    ASSERT_TRUE(platform::write_file_atomic(file(), bytes_of("owned, 3 upgrades")));
    test_support::LogCapture log;
    // Makes the next write fail after its temporary exists but before the rename, the one step
    // that changes the target. The old content must therefore survive.
    platform::testing::fail_next_atomic_write_before_rename();
    EXPECT_FALSE(platform::write_file_atomic(file(), bytes_of("half-written replacement")));
    EXPECT_EQ(read_all(file()), "owned, 3 upgrades");
    EXPECT_TRUE(temporaries_in(folder_.path()).empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("injected failure before rename"), std::string::npos) << log.lines()[0];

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
    // The causes are the system's texts for ENOENT, where the folder is missing, and EISDIR, which
    // rename gives when a file would replace a folder.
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
        // directory_iterator throws on a folder that does not exist, so the first case has nothing
        // to list.
        if (fs::is_directory(c.path.parent_path())) {
            EXPECT_TRUE(temporaries_in(c.path.parent_path()).empty());
        }
    }
    EXPECT_TRUE(fs::is_directory(folder_.path() / "a folder.dat"));
}

TEST_F(GameFilesTest, ReadReportsEachStatusAndNeverReadsPastTheLimit) {
    write_plain(folder_.path() / "ten.dat", "0123456789");
    write_plain(folder_.path() / "empty.dat", "");
    fs::create_directory(folder_.path() / "folder.dat");
    // A plain blocking open of a pipe with no writer would wait forever, so the reader has to turn
    // it down without hanging.
    ASSERT_EQ(::mkfifo((folder_.path() / "pipe.dat").c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::size_t max_bytes;
        FileRead::Status status;
        std::string bytes;
        bool logs;
    };
    // The limit is inclusive: ten bytes pass at limit 10, and at 9 the result is too_large with no
    // bytes instead of the first nine. A path that runs through a regular file, as in
    // ten.dat/inside, counts as missing just like an absent folder.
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
        // The expectation above does not stop the test, so the line is indexed only once it is
        // known to exist.
        if (c.logs && !log.lines().empty()) {
            EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        }
    }
}

// A file that is fine but cannot be opened now is "unreadable", never "error": callers must not treat
// it as damaged. Nothing is logged here; the caller says what the run does about it.
TEST_F(GameFilesTest, AFileThatCannotBeOpenedIsUnreadableAndUnlogged) {
    write_plain(file(), "owned, 3 upgrades");
    // The folder is opened to others so that the child can reach the file, and the refusal then
    // comes from the file's own mode 600.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char* what;
        test_support::ChildLimits limits;
    };
    const Case cases[] = {
        {"owned by another user, mode 600", {.as_nobody = true}},
        {"no file descriptor left", {.free_descriptors = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Skips this one case rather than the test, since the descriptor case needs no root.
        if (c.limits.as_nobody && !test_support::can_drop_to_nobody()) continue;
        // Exit codes tell the checks apart: 1 for a wrong status, 2 for a problem text that does
        // not mention the open, 3 for an unwanted log line.
        const int status = test_support::run_in_child(c.limits, [&] {
            test_support::LogCapture log;
            const FileRead read = platform::read_file(file(), 4096);
            if (read.status != FileRead::Status::unreadable) return 1;
            if (read.problem.find("open") == std::string::npos) return 2;
            return log.lines().empty() ? 0 : 3;
        });
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(read_all(file()), "owned, 3 upgrades");
}

TEST_F(GameFilesTest, ExistsAndRenameReplaceOrReportFailure) {
    write_plain(folder_.path() / "a.dat", "a");
    write_plain(folder_.path() / "b.dat", "b");
    EXPECT_TRUE(platform::file_exists(folder_.path() / "a.dat"));
    EXPECT_FALSE(platform::file_exists(folder_.path() / "c.dat"));

    // The target already exists, and the rename replaces it: b.dat then holds "a".
    EXPECT_TRUE(platform::rename_file(folder_.path() / "a.dat", folder_.path() / "b.dat"));
    EXPECT_FALSE(platform::file_exists(folder_.path() / "a.dat"));
    EXPECT_EQ(read_all(folder_.path() / "b.dat"), "a");

    test_support::LogCapture log;
    // The source was moved away above, so this rename has nothing to move and must name the path
    // in its log line.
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
    // The sv literals keep embedded NULs: "a\0b"sv is three bytes, while a plain literal would end
    // after the first. Bytes c2 85 encode the control character U+0085 and are refused, while c2
    // a0 encodes U+00A0 and is accepted, so the lead byte alone does not decide. The backslash is
    // refused as well, although Linux allows it in names. Dots are refused only as the exact names
    // "." and "..".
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
        // The size goes into the message because NULs and control characters are hard to see in
        // the printed name.
        EXPECT_EQ(platform::is_safe_file_name(c.name), c.safe)
            << "name of " << c.name.size() << " bytes: \"" << std::string(c.name) << "\"";
    }
}

}  // namespace
