#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using platform::PreferenceStore;
namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

void write_valid_store(const fs::path& file, int keys) {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < keys; ++i)
        store->set_string("key " + std::to_string(i), std::string(40, 'v'));
}

class PreferenceRecoveryTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_.path() / "preferences.sqlite3"; }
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
             for (int i = 0; i < 4096; ++i)
                 garbage += static_cast<char>((i * 37 + 11) & 0xff);
             write_all(file, garbage);
         }},
        {"one flipped byte in the file's magic",
         [](const fs::path& file) {
             write_valid_store(file, 3);
             std::string bytes = read_all(file);
             bytes[0] ^= 0x20;
             write_all(file, bytes);
         }},
        {"a damaged table page",
         [](const fs::path& file) {
             write_valid_store(file, 300);
             std::string bytes = read_all(file);
             ASSERT_GT(bytes.size(), 8192u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xab');
             write_all(file, bytes);
         }},
        {"the file cut short",
         [](const fs::path& file) {
             write_valid_store(file, 300);
             std::string bytes = read_all(file);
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
        const std::string damaged_bytes = fs::is_regular_file(file) ? read_all(file) : "";

        test_support::LogCapture log;
        auto store = PreferenceStore::open(file);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("kept as " + file.string() + ".corrupt-1"), std::string::npos)
            << log.lines()[0];
        EXPECT_EQ(entry_count(*store), 0);
        const fs::path kept = with_suffix(file, ".corrupt-1");
        ASSERT_TRUE(fs::exists(kept));
        if (!damaged_bytes.empty()) {
            EXPECT_TRUE(read_all(kept) == damaged_bytes) << "the kept copy differs from the damaged file";
        }

        // The fresh store is a working one.
        store->set_int("", 250);
        EXPECT_EQ(store->write_count(), 1u);
        store.reset();
        log.clear();
        store = PreferenceStore::open(file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(store->get_int(""), 250);
    }
}

TEST_F(PreferenceRecoveryTest, EarlierCopiesAndSideFilesAreKeptTogether) {
    write_all(file(), std::string(2048, 'x'));
    write_all(with_suffix(file(), "-wal"), std::string(600, 'w'));
    PreferenceStore::open(file())->set_int("", 1);
    EXPECT_TRUE(read_all(aside(1)) == std::string(2048, 'x'));
    EXPECT_TRUE(read_all(with_suffix(aside(1), "-wal")) == std::string(600, 'w'));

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
    EXPECT_FALSE(fs::exists(aside(1)));

    store->set_int("too wide", 3);
    store.reset();
    log.clear();
    store = PreferenceStore::open(file());
    EXPECT_EQ(log.count_containing("ignored 2 entries"), 1);
    EXPECT_EQ(store->get_int("too wide"), 3);
}

TEST_F(PreferenceRecoveryTest, NoUsableFolderKeepsValuesInMemoryWithOneLine) {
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
    EXPECT_EQ(store->write_count(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PreferenceRecoveryTest, AFileLockedByAnotherProgramIsNeverMovedAside) {
    write_valid_store(file(), 1);
    // Another program holding an exclusive lock: the file is fine, only the moment is bad.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        test_support::LogCapture log;
        auto store = PreferenceStore::open(file());
        EXPECT_EQ(log.count_containing("memory only"), 1);
        EXPECT_FALSE(fs::exists(aside(1)));
        store->set_int("", 5);
        EXPECT_EQ(store->get_int(""), 5);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    test_support::LogCapture log;
    auto store = PreferenceStore::open(file());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store->get_string("key 0"), std::string(40, 'v'));
}

// A child writes keys 0, 1, 2, ... and reports each index once set_int has returned; the parent kills
// it at an arbitrary moment. Every reported write must be in the store, and the store must open clean.
std::vector<std::int32_t> run_writer_and_kill_it(const fs::path& file, const std::string& prefix,
                                                 int kill_after) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        auto store = PreferenceStore::open(file);
        for (std::int32_t i = 0; i < 1000000; ++i) {
            store->set_int(prefix + std::to_string(i), i);
            if (::write(pipe_ends[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::vector<std::int32_t> reported;
    std::int32_t index = 0;
    bool killed = false;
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
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return reported;
}

TEST_F(PreferenceRecoveryTest, KillDuringARunOfWritesKeepsEveryCommittedWrite) {
    for (const int kill_after : {1, 17, 60}) {
        SCOPED_TRACE(kill_after);
        // A new prefix each round, so no write of the run is an unchanged one.
        const std::string prefix = "round " + std::to_string(kill_after) + " key ";
        const std::vector<std::int32_t> reported = run_writer_and_kill_it(file(), prefix, kill_after);
        ASSERT_GE(static_cast<int>(reported.size()), kill_after);

        test_support::LogCapture log;
        auto store = PreferenceStore::open(file());
        EXPECT_TRUE(log.lines().empty());
        for (const std::int32_t i : reported) {
            ASSERT_TRUE(store->has_key(prefix + std::to_string(i))) << i;
            EXPECT_EQ(store->get_int(prefix + std::to_string(i)), i);
        }
        EXPECT_FALSE(fs::exists(aside(1)));
    }
}

}  // namespace
