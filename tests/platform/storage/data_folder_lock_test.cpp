/*
 * Checks how a run claims its data folder through a lock file and how it behaves when it cannot.
 * The fixture points the process-wide data folder at a temporary directory, so the lock, the
 * read-only flag and the shared preferences all refer to that directory. The tests cover three
 * outcomes: owned, in use by another holder, and not writable. The last two leave the run
 * read-only and log one line.
 */
#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_writer.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What a second copy of the game looks like from here: another open of the lock file holding it.
class OtherCopy {
public:
    // flock belongs to the open file, not to the process, so a second open in this same process
    // conflicts just as another program's would. LOCK_NB makes a refused lock return at once
    // instead of hanging the test.
    explicit OtherCopy(const fs::path& folder) {
        fd_ = ::open((folder / "borough.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            // The write leaves out the terminating NUL, so six bytes reach the file. The read-only
            // test expects this number in the log line.
            static constexpr char pid[] = "31337\n";
            locked_ = ::pwrite(fd_, pid, sizeof pid - 1, 0) > 0;
        }
    }
    ~OtherCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::set_data_folder(folder_.path()); }
    // Runs before folder_ is destroyed, so the process-wide setting stops naming the directory
    // first.
    void TearDown() override { platform::set_data_folder({}); }

    test_support::TempDir folder_;
};

TEST_F(DataFolderLockTest, TheFirstCopyOwnsTheFolderAndClearsLeftoverTemporaries) {
    std::ofstream(folder_.path() / "Pistol.dat.tmp-999999-3") << "half a record";
    test_support::TempDir outside;
    std::ofstream(outside.path() / "victim") << "kept";
    // This name fits the leftover pattern but is a link out of the folder, so the cleanup must
    // remove the link and leave its target.
    fs::create_symlink(outside.path() / "victim", folder_.path() / "Rifle.dat.tmp-999999-4");
    std::ofstream(folder_.path() / "notes.tmp") << "not ours";

    test_support::LogCapture log;
    EXPECT_EQ(platform::lock_data_folder(), platform::DataFolderLock::owned);
    EXPECT_FALSE(platform::data_folder_read_only());
    EXPECT_TRUE(log.lines().empty());
    // symlink_status looks at the link itself. A plain exists follows it, and would report a
    // dangling leftover link as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder_.path() / "Pistol.dat.tmp-999999-3")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder_.path() / "Rifle.dat.tmp-999999-4")));
    EXPECT_TRUE(fs::exists(outside.path() / "victim"));
    EXPECT_TRUE(fs::exists(folder_.path() / "notes.tmp"));
    // Asking again gives the same answer without taking anything twice.
    EXPECT_EQ(platform::lock_data_folder(), platform::DataFolderLock::owned);
    OtherCopy second(folder_.path());
    EXPECT_FALSE(second.locked()) << "the lock is held for the whole run";
}

TEST_F(DataFolderLockTest, ASecondCopyRunsReadOnlyShowingTheStoredValuesAndSaysSoOnce) {
    {
        // The scope closes the store, so 4200 is in the file before its modification time is noted
        // below.
        auto store = platform::PreferenceStore::open(folder_.path() / "preferences.sqlite3");
        store->set_int("", 4200);
    }
    OtherCopy first(folder_.path());
    ASSERT_TRUE(first.locked());
    const auto modified = fs::last_write_time(folder_.path() / "preferences.sqlite3");

    test_support::LogCapture log;
    EXPECT_EQ(platform::lock_data_folder(), platform::DataFolderLock::in_use);
    EXPECT_TRUE(platform::data_folder_read_only());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("in use by another copy of the game (process 31337)"), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("read-only"), std::string::npos) << log.lines()[0];

    platform::PreferenceStore& store = platform::preferences();
    EXPECT_EQ(store.get_int(""), 4200);
    store.set_int("", 1);
    EXPECT_EQ(store.get_int(""), 1);
    EXPECT_TRUE(platform::flush_storage());
    EXPECT_EQ(store.write_count(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(fs::last_write_time(folder_.path() / "preferences.sqlite3"), modified);
    platform::close_preferences();
    // The shared store is closed first, so this open reads the file: 4200 is still there, and the
    // 1 lived in memory only.
    EXPECT_EQ(platform::PreferenceStore::open(folder_.path() / "preferences.sqlite3")->get_int(""), 4200);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeWrittenRunsReadOnly) {
    if (!test_support::can_drop_to_nobody()) GTEST_SKIP() << "needs root to drop to another user";
    // Mode 755 lets the child, running as another user, enter the folder but create nothing in it.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // The child reports through its exit code: 0 means every check held, another number names the
    // check that failed.
    const int status = test_support::run_in_child({.as_nobody = true}, [] {
        test_support::LogCapture log;
        if (platform::lock_data_folder() != platform::DataFolderLock::not_writable) return 1;
        if (!platform::data_folder_read_only()) return 2;
        if (log.lines().size() != 1 || log.lines()[0].find("nothing will be saved") == std::string::npos)
            return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(folder_.path() / "borough.lock"));
}

}  // namespace
