/*
 * Checks what the preference store does when its SQLite file is damaged, locked, unreadable, or in
 * a folder that cannot be written, and when the process dies in the middle of writing. A damaged
 * file is moved to a numbered ".corrupt-" name and a fresh store starts, while a file that merely
 * cannot be used at the moment must stay where it is. Writes change memory at once and reach the
 * disk through a background writer, so tests call flush_storage or close the store before they
 * look at the file. A store is usually closed and opened again to prove that a value came from the
 * disk. Cases with other users, few descriptors or a kill run in child processes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/preference_store.h"
#include "platform/storage/storage_writer.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using platform::PreferenceStore;
namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes by length, so NULs in the damaged images are kept, and truncates, so nothing of the
// earlier file remains behind them.
void write_all(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends after the extension, as SQLite does for its side files: preferences.sqlite3 becomes
// preferences.sqlite3-wal.
fs::path with_suffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

int entry_count(const PreferenceStore& store) {
    int count = 0;
    store.for_each_entry([&](const platform::PreferenceEntry&) { ++count; });
    return count;
}

// Runs SQL on the file with a plain connection, to build files the store itself would never write.
void run_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // A failed ASSERT or EXPECT in this helper marks the test as failed but does not end the
    // calling test.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The store is closed when the function returns, so callers can read or alter the raw file
// straight away.
void write_valid_store(const fs::path& file, int keys) {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < keys; ++i)
        store->set_string("key " + std::to_string(i), std::string(40, 'v'));
}

class PreferenceRecoveryTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_.path() / "preferences.sqlite3"; }
    // Path of the n-th copy moved aside, numbered from 1.
    fs::path aside(int n) const { return with_suffix(file(), (".corrupt-" + std::to_string(n)).c_str()); }

    test_support::TempDir folder_;
};

struct DamagedFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

TEST_F(PreferenceRecoveryTest, UnusableFileIsKeptUnderANewNameAndAFreshStoreStarts) {
    const std::vector<DamagedFile> cases = {
        {"garbage bytes where the store should be",
         [](const fs::path& file) {
             std::string garbage;
             // A fixed pattern, so every run sees the same bytes: it begins 11, 48, 85, which is
             // not how an SQLite file starts.
             for (int i = 0; i < 4096; ++i)
                 garbage += static_cast<char>((i * 37 + 11) & 0xff);
             write_all(file, garbage);
         }},
        {"one flipped byte in the file's magic",
         [](const fs::path& file) {
             write_valid_store(file, 3);
             std::string bytes = read_all(file);
             // Turns the leading "S" into "s". SQLite requires its header text exactly, so the
             // rest of the sound file is no longer accepted.
             bytes[0] ^= 0x20;
             write_all(file, bytes);
         }},
        {"a damaged table page",
         [](const fs::path& file) {
             write_valid_store(file, 300);
             std::string bytes = read_all(file);
             // Ensures that the range filled next lies inside the file. The 300 entries are there
             // to make it large enough.
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes, with the header, stay intact, so the file still looks like a
             // database and the damage shows only when its content is read.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xab');
             write_all(file, bytes);
         }},
        {"the file cut short",
         [](const fs::path& file) {
             write_valid_store(file, 300);
             std::string bytes = read_all(file);
             // Leaves 5096 bytes: the first 4096 and a fragment of what followed, less than the
             // header says the file has.
             bytes.resize(4096 + 1000);
             write_all(file, bytes);
         }},
        {"a table of another layout under the same name",
         [](const fs::path& file) { run_sql(file, "CREATE TABLE preference (name TEXT, amount INTEGER)"); }},
        {"a folder in the file's place", [](const fs::path& file) { fs::create_directory(file); }},
    };
    for (const DamagedFile& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        test_support::TempDir folder;
        const fs::path file = folder.path() / "preferences.sqlite3";
        damaged.make(file);
        // Taken before the open, which moves the file away. A folder has no bytes to compare, so
        // that case checks only that the kept name exists.
        const std::string damaged_bytes = fs::is_regular_file(file) ? read_all(file) : "";

        test_support::LogCapture log;
        auto store = PreferenceStore::open(file);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        // The line may carry error text from elsewhere, and it must still be a single line.
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("kept as " + file.string() + ".corrupt-1"), std::string::npos)
            << log.lines()[0];
        EXPECT_EQ(entry_count(*store), 0);
        const fs::path kept = with_suffix(file, ".corrupt-1");
        ASSERT_TRUE(fs::exists(kept));
        if (!damaged_bytes.empty()) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw
            // bytes.
            EXPECT_TRUE(read_all(kept) == damaged_bytes) << "the kept copy differs from the damaged file";
        }

        // The fresh store is a working one.
        store->set_int("", 250);
        EXPECT_EQ(store->write_count(), 1u);
        // The first store must be closed before the file is opened again, and the log is cleared
        // so that the next check sees only the second open.
        store.reset();
        log.clear();
        store = PreferenceStore::open(file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(store->get_int(""), 250);
    }
}

TEST_F(PreferenceRecoveryTest, EarlierCopiesAndSideFilesAreKeptTogether) {
    write_all(file(), std::string(2048, 'x'));
    // The write-ahead log belongs to the database beside it. It has to move under the same number,
    // or the fresh store would start next to another file's log.
    write_all(with_suffix(file(), "-wal"), std::string(600, 'w'));
    // The temporary store is closed at the end of this statement, so the file can be overwritten
    // below.
    PreferenceStore::open(file())->set_int("", 1);
    EXPECT_TRUE(read_all(aside(1)) == std::string(2048, 'x'));
    EXPECT_TRUE(read_all(with_suffix(aside(1), "-wal")) == std::string(600, 'w'));

    // Damages the file a second time. Number 1 is taken, so this copy must become number 2 and
    // leave the earlier one as it was.
    write_all(file(), std::string(1024, 'y'));
    test_support::LogCapture log;
    auto store = PreferenceStore::open(file());
    EXPECT_EQ(log.count_containing("kept as " + aside(2).string()), 1);
    EXPECT_TRUE(read_all(aside(1)) == std::string(2048, 'x'));
    EXPECT_TRUE(read_all(aside(2)) == std::string(1024, 'y'));
    EXPECT_EQ(store->get_int(""), 0);
}

TEST_F(PreferenceRecoveryTest, RowsOfAnUnknownFormAreSkippedWithOneLineAndTheRestLoads) {
    write_valid_store(file(), 2);
    // The file itself stays sound and only these rows are odd: a type the store does not know, a
    // number above the 32-bit maximum of 2147483647, and text where a number belongs.
    run_sql(file(),
            "INSERT INTO preference VALUES ('unknown type', 9, 1);"
            "INSERT INTO preference VALUES ('too wide', 0, 5000000000);"
            "INSERT INTO preference VALUES ('text as integer', 0, 'abc');");
    test_support::LogCapture log;
    auto store = PreferenceStore::open(file());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("ignored 3 entries"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(entry_count(*store), 2);
    EXPECT_EQ(store->get_string("key 1"), std::string(40, 'v'));
    // Odd rows are no reason to move the file aside, since that would lose the two good entries.
    EXPECT_FALSE(fs::exists(aside(1)));

    // Setting a skipped key replaces its bad row, so the next open ignores two entries instead of
    // three.
    store->set_int("too wide", 3);
    store.reset();
    log.clear();
    store = PreferenceStore::open(file());
    EXPECT_EQ(log.count_containing("ignored 2 entries"), 1);
    EXPECT_EQ(store->get_int("too wide"), 3);
}

TEST_F(PreferenceRecoveryTest, NoUsableFolderKeepsValuesInMemoryWithOneLine) {
    // A plain file stands where the folder should be, so no store file can be opened or created
    // below it.
    write_all(folder_.path() / "not a folder", "plain file");
    const fs::path file = folder_.path() / "not a folder" / "preferences.sqlite3";
    test_support::LogCapture log;
    auto store = PreferenceStore::open(file);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("memory only"), std::string::npos) << log.lines()[0];

    store->set_int("", 40);
    store->set_string("gdpr", "gdpr");
    store->delete_key("gdpr");
    EXPECT_EQ(store->get_int(""), 40);
    EXPECT_FALSE(store->has_key("gdpr"));
    // Values kept only in memory do not count as writes, and setting them adds no further log
    // lines.
    EXPECT_EQ(store->write_count(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PreferenceRecoveryTest, AFileLockedByAnotherProgramIsNeverMovedAside) {
    write_valid_store(file(), 1);
    // Another program holding an exclusive lock: the file is fine, only the moment is bad.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // In WAL mode an exclusive transaction still lets others read, so the journal mode is changed
    // first. The lock then shuts out readers as well as writers.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        test_support::LogCapture log;
        auto store = PreferenceStore::open(file());
        EXPECT_EQ(log.count_containing("memory only"), 1);
        // Being locked out says nothing about damage. Moving the file would take it away from the
        // program that is using it.
        EXPECT_FALSE(fs::exists(aside(1)));
        store->set_int("", 5);
        EXPECT_EQ(store->get_int(""), 5);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // With locking_mode=EXCLUSIVE the commit alone does not give up the lock. Closing the
    // connection does.
    sqlite3_close(other);

    test_support::LogCapture log;
    auto store = PreferenceStore::open(file());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store->get_string("key 0"), std::string(40, 'v'));
}

// A child writes keys 0, 1, 2, ... and, after every seventh, waits for the writer and reports how far
// it got; the parent kills it at an arbitrary moment. Every reported write must be in the store, the
// stored keys must be a run 0..n with no gap (writes reach the disk in order), and the store must open
// clean.
std::vector<std::int32_t> run_writer_and_kill_it(const fs::path& file, const std::string& prefix,
                                                 int kill_after) {
    // Carries the reported indexes from the child to the parent.
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto store = PreferenceStore::open(file);
        for (std::int32_t i = 0; i < 1000000; ++i) {
            store->set_int(prefix + std::to_string(i), i);
            // Reports follow i = 6, 13, 20 and so on, so most writes have no flush of their own.
            if (i % 7 != 6) continue;
            // The flush must come before the report, as a reported index is a promise that
            // everything up to it is on the disk.
            platform::flush_storage();
            // A write this small to a pipe is atomic, so the parent does not see half an index
            // even if the kill comes at this moment.
            if (::write(pipe_ends[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::vector<std::int32_t> reported;
    std::int32_t index = 0;
    bool killed = false;
    // Ends when the child is dead and the pipe is empty, which works because the parent has closed
    // its own write end. Reports sent before the kill took effect are still read, so there may be
    // more than kill_after of them.
    while (::read(pipe_ends[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        reported.push_back(index);
        if (!killed && static_cast<int>(reported.size()) >= kill_after) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child was stopped by the kill and had not ended earlier by itself or after
    // an error.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return reported;
}

TEST_F(PreferenceRecoveryTest, KillDuringARunOfWritesKeepsEveryFlushedWriteInOrder) {
    for (const int kill_after : {1, 5, 20}) {
        SCOPED_TRACE(kill_after);
        // A new prefix each round, so no write of the run is an unchanged one.
        const std::string prefix = "round " + std::to_string(kill_after) + " key ";
        const std::vector<std::int32_t> reported = run_writer_and_kill_it(file(), prefix, kill_after);
        // Also makes reported.back() below valid, since kill_after is at least 1.
        ASSERT_GE(static_cast<int>(reported.size()), kill_after);

        test_support::LogCapture log;
        auto store = PreferenceStore::open(file());
        EXPECT_TRUE(log.lines().empty());
        // With a single report the last index is 6, so keys 0 to 6 must all be present with their
        // values.
        for (std::int32_t i = 0; i <= reported.back(); ++i) {
            ASSERT_TRUE(store->has_key(prefix + std::to_string(i))) << i;
            EXPECT_EQ(store->get_int(prefix + std::to_string(i)), i);
        }
        std::int32_t stored = 0;
        // Counts this round's keys only, as the file still holds those of earlier rounds.
        store->for_each_entry([&](const platform::PreferenceEntry& entry) {
            if (entry.key.starts_with(prefix)) ++stored;
        });
        // Writes made after the last report may or may not have arrived. If n keys are stored and
        // 0 to n-1 are all among them, there is no gap.
        for (std::int32_t i = 0; i < stored; ++i)
            ASSERT_TRUE(store->has_key(prefix + std::to_string(i))) << "a gap at " << i << " of " << stored;
        EXPECT_FALSE(fs::exists(aside(1)));
    }
}

// The store file and everything beside it, byte for byte, to show a run left them alone.
std::vector<std::string> snapshot(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string() + " " +
                        std::to_string(std::hash<std::string>{}(read_all(entry.path()))));
    // Directory order is not specified, so the list is sorted to make two snapshots comparable. An
    // added, removed or altered file changes the result.
    std::sort(files.begin(), files.end());
    return files;
}

// Mode 755: others can list and enter the folder but not create, rename or delete anything in it.
void open_folder_to_others(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

// A store that is fine but cannot be opened (another user's file, no descriptor left): left exactly
// as it is, never moved aside; the run uses what the scene gives (or, where the file could still be
// read, what it holds) and writes nothing to it; the next normal run has it all.
TEST_F(PreferenceRecoveryTest, AnUnreadableStoreIsLeftAloneAndIsBackInTheNextRun) {
    {
        // The scope closes the store, so the bytes noted below already contain all three values.
        auto store = PreferenceStore::open(file());
        store->set_int("", 150);
        store->set_int("health", 140);
        store->set_string("Clothes_save", "jacket");
    }
    open_folder_to_others(folder_.path());
    // Only the owner may open the file now, while the folder still lets another user get as far as
    // trying.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    const std::string before = read_all(file());
    struct Case {
        const char* what;
        test_support::ChildLimits limits;
        bool values_may_show;  // the file could still be opened, only its log index could not
    };
    const Case cases[] = {
        {"owned by another user, mode 600", {.as_nobody = true}, false},
        {"no file descriptor left", {.free_descriptors = 0}, false},
        {"two descriptors left", {.free_descriptors = 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.limits.as_nobody && !test_support::can_drop_to_nobody()) continue;
        const int status = test_support::run_in_child(
            c.limits,
            [&] {
                test_support::LogCapture log;
                auto store = PreferenceStore::open(file());
                // The parent sees only an exit code, so the child's log lines go to stderr to
                // explain a failure.
                for (const std::string& line : log.lines())
                    std::fprintf(stderr, "child: %s\n", line.c_str());
                if (log.lines().size() != 1) return 1;
                // Two outcomes are accepted, and the log line says which one happened. The value
                // must agree with it: 150 if the stored values are shown, otherwise the default 0.
                const bool shown = log.lines()[0].find("the stored values are shown") != std::string::npos;
                if (!shown && log.lines()[0].find("cannot be read") == std::string::npos) return 2;
                if (shown && !c.values_may_show) return 3;
                if (store->get_int("") != (shown ? 150 : 0)) return 4;
                store->set_int("", 80000);
                store->set_int("health", 0);
                if (store->get_int("") != 80000) return 5;
                // Tries to push the two changes out. They must neither reach the file, which the
                // parent compares, nor add a second log line.
                platform::flush_storage();
                return log.lines().size() == 1 ? 0 : 6;
            },
            [&] {
                // Works on a store in a folder of its own, so the file under test is not touched
                // by this step.
                test_support::TempDir scratch;
                auto other = PreferenceStore::open(scratch.path() / "warm-up.sqlite3");
                other->set_int("", other->get_int("") + 1);
                static_cast<void>(other->write_count());
            });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(read_all(file()) == before) << "the store file changed";
        EXPECT_FALSE(fs::exists(aside(1)));
    }
    // An ordinary open by the owner finds 150 and 140, not the 80000 and 0 that the children set.
    test_support::LogCapture log;
    auto store = PreferenceStore::open(file());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store->get_int(""), 150);
    EXPECT_EQ(store->get_int("health"), 140);
    EXPECT_EQ(store->get_string("Clothes_save"), "jacket");
}

// A folder this run cannot write (read-only, or full): the stored values still show, nothing is
// written, one line says progress will not be kept.
TEST_F(PreferenceRecoveryTest, AReadOnlyFolderShowsTheStoredValues) {
    // Root is not held back by permission bits, so the case means something only after switching
    // to another user.
    if (!test_support::can_drop_to_nobody()) GTEST_SKIP() << "needs root to drop to another user";
    {
        auto store = PreferenceStore::open(file());
        store->set_int("", 2500);
        store->set_string("Combo2", "Combo2");
    }
    // The store is closed by now, so the snapshot below shows the folder at rest. It covers names
    // and contents, not modes.
    open_folder_to_others(folder_.path());
    const std::vector<std::string> before = snapshot(folder_.path());
    const int status = test_support::run_in_child({.as_nobody = true}, [&] {
        test_support::LogCapture log;
        auto store = PreferenceStore::open(file());
        for (const std::string& line : log.lines())
            std::fprintf(stderr, "child: %s\n", line.c_str());
        if (log.lines().size() != 1) return 1;
        if (log.lines()[0].find("progress will not be kept") == std::string::npos) return 2;
        if (store->get_int("") != 2500 || store->get_string("Combo2") != "Combo2") return 3;
        store->set_int("", 2000);
        if (store->get_int("") != 2000) return 4;
        platform::flush_storage();
        return log.lines().size() == 1 ? 0 : 5;
    });
    EXPECT_EQ(status, 0);
    // Comparing the whole folder also rules out new side files and copies moved aside, not just
    // changes to the store file.
    EXPECT_EQ(snapshot(folder_.path()), before);
}

// Another program holds the write lock for a while: the write waits in memory (the call returns at
// once), is kept, and reaches the disk once the lock goes, with the failure and the recovery said
// once each. Writing the same value again meanwhile is no reason to drop it.
TEST_F(PreferenceRecoveryTest, AWriteThatFailedReachesTheDiskOnceTheStoreRecovers) {
    write_valid_store(file(), 1);
    auto store = PreferenceStore::open(file());
    store->set_int("", 100);
    // Puts 100 on the disk before the lock is taken, so the failure below concerns the 150 alone.
    ASSERT_TRUE(platform::flush_storage());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    test_support::LogCapture log;
    store->set_int("", 150);
    store->set_int("", 150);
    EXPECT_EQ(store->get_int(""), 150);
    // False means that something is still waiting to be written. The value is kept for a later
    // try, as the check after reopening shows.
    EXPECT_FALSE(platform::flush_storage());
    EXPECT_EQ(log.count_containing("tried again later"), 1);
    EXPECT_EQ(log.count_containing("\"\""), 1) << "the key is named, quoted";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The next write carries the kept one with it.
    store->set_int("health", 5);
    EXPECT_TRUE(platform::flush_storage());
    EXPECT_EQ(log.count_containing("is written now"), 1);
    // Closed and opened again so that both values are read from the disk.
    store.reset();
    store = PreferenceStore::open(file());
    EXPECT_EQ(store->get_int(""), 150);
    EXPECT_EQ(store->get_int("health"), 5);
}

TEST_F(PreferenceRecoveryTest, AKeptWriteIsRetriedWithinASecondWithNoFurtherWrite) {
    auto store = PreferenceStore::open(file());
    // Lets any pending work finish before the other connection takes the write lock, so the
    // failure below belongs to the write under test.
    ASSERT_TRUE(platform::flush_storage());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    test_support::LogCapture log;
    // The newline is deliberate: a log line that names this key must not be split by it.
    store->set_string("key with a\nnewline", "v");
    EXPECT_FALSE(platform::flush_storage());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No write and no flush: the writer's own retry, due within a second, brings it to the disk.
    for (int i = 0; i < 40 && log.count_containing("is written now") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop above gives up after 40 waits of 50 ms, two seconds in all, so a retry that never
    // comes fails this check instead of hanging the test.
    EXPECT_EQ(log.count_containing("is written now"), 1);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find('\n'), std::string::npos) << "a key split a log line: " << line;
    store.reset();
    // The key is stored with its real newline. Whatever is done to keep the log on one line must
    // not change the key itself.
    EXPECT_EQ(PreferenceStore::open(file())->get_string("key with a\nnewline"), "v");
}

}  // namespace
