/*
 * Checks how weapon and mission records travel between memory and their .dat files, including what
 * happens when a name, a write or a file is bad. Writes go through a storage writer, so a test
 * calls flush_storage before it looks at the disk itself, while reads through the save functions
 * already see a pending write. The load status separates four outcomes: loaded, missing,
 * unreadable and undecodable. Most failure tests also count log lines, because a problem has to be
 * reported once and not on each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nrbf_test_stream.h"
#include "platform/storage/game_files_testing.h"
#include "platform/storage/storage_writer.h"
#include "save/nrbf_codec.h"
#include "save/save_files.h"
#include "save_fixture.h"
#include "support/child_process.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using save_test::Bytes;

using SaveFiles = save_test::SaveFolderTest;

// The values are positional: prize, total bullets, clip size, damage, range, equipped.
const serialized_objects pistol{500, 120, 12, 25, 35, true};

// A file that cannot be opened gives an empty vector, the same as an empty file, so where that
// difference matters a test also checks that the file exists.
Bytes read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_raw(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lists bare names, without descending into subfolders. The order of a directory iterator is
// unspecified, so callers compare counts or a folder with a single entry.
std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(SaveFiles, OrdinaryNamesMapToTheirPathAndOthersGetNoFile) {
    // These sit close to the refused names: "..." is an ordinary name although "." and ".." are
    // not, a dot inside a name does not replace the .dat suffix, and non-ASCII UTF-8 bytes pass
    // through unchanged.
    for (const std::string name : {"Pistol", "AK 47", "gun.v2", "...", "Shotgun_01", "Gew\xc3\xa4hr"}) {
        SCOPED_TRACE(name);
        const std::optional<fs::path> path = save::save_file_path(name);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->string(), folder().string() + "/" + name + ".dat");
        ASSERT_TRUE(save::write_weapon_file(name, pistol));
        ASSERT_TRUE(platform::flush_storage());
        EXPECT_TRUE(fs::exists(*path));
        const auto loaded = save::read_weapon_file(name);
        EXPECT_EQ(loaded.status, save::LoadStatus::loaded);
        EXPECT_EQ(loaded.record, pistol);
    }

    // Moving the data folder one level down keeps the parent inside the test's own temporary
    // folder. If "../escape" were accepted, it would create escape.dat there, where the last check
    // of this test looks for it.
    fs::create_directory(folder() / "inner");
    platform::set_data_folder(folder() / "inner");
    const std::string refused[] = {
        "",
        ".",
        "..",
        "../escape",
        "/etc/escape",
        "a/b",
        "a\\b",
        std::string("nul\0byte", 8),
        "tab\tname",
        "new\nline",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // A new capture for each name, so the count below covers just the five calls made with
        // that name.
        test_support::LogCapture log;
        EXPECT_FALSE(save::save_file_path(name));
        EXPECT_FALSE(save::write_weapon_file(name, pistol));
        EXPECT_FALSE(save::write_mission_file(name, serialized_data{true}));
        EXPECT_EQ(save::read_weapon_file(name).status, save::LoadStatus::missing);
        EXPECT_EQ(save::read_mission_file(name).status, save::LoadStatus::missing);
        // The path lookup, both writes and both reads share one report, so the record of names
        // already reported cannot be kept per function or per record type.
        EXPECT_EQ(log.count_containing("not a single safe file name"), 1)
            << "said once per run, not per call";
        // One of the names contains a newline. Copied raw into the message, it would split the log
        // entry in two.
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_TRUE(files_in(folder() / "inner").empty());
    EXPECT_FALSE(fs::exists(folder() / "escape.dat"));
}

TEST_F(SaveFiles, FilesHoldExactlyTheRecordAndReadBack) {
    test_support::LogCapture log;
    EXPECT_EQ(save::read_weapon_file("Pistol").status, save::LoadStatus::missing);
    EXPECT_EQ(save::read_mission_file("bank_job").status, save::LoadStatus::missing);
    EXPECT_TRUE(log.lines().empty()) << "a missing file is an ordinary first start";

    ASSERT_TRUE(save::write_weapon_file("Pistol", pistol));
    ASSERT_TRUE(save::write_mission_file("bank_job", serialized_data{true}));
    ASSERT_TRUE(platform::flush_storage());
    // Comparing with the encoder's output shows that nothing is added around the record, neither
    // before nor after it.
    EXPECT_EQ(read_all(folder() / "Pistol.dat"), save::encode_record(pistol));
    EXPECT_EQ(read_all(folder() / "bank_job.dat"), save::encode_record(serialized_data{true}));

    const auto weapon = save::read_weapon_file("Pistol");
    EXPECT_EQ(weapon.status, save::LoadStatus::loaded);
    EXPECT_EQ(weapon.record, pistol);
    const auto mission = save::read_mission_file("bank_job");
    EXPECT_EQ(mission.status, save::LoadStatus::loaded);
    EXPECT_TRUE(mission.record.mission_clear_data);

    // Replacing a file with other values, and writing the same values again after the file was
    // deleted from outside, both reach the disk.
    const serialized_objects spent{500, 0, 12, 25, 35, true};
    ASSERT_TRUE(save::write_weapon_file("Pistol", spent));
    EXPECT_EQ(save::read_weapon_file("Pistol").record, spent) << "a read sees a write still on its way";
    ASSERT_TRUE(platform::flush_storage());
    // The save code is not told of this removal. A writer that skipped values equal to its last
    // write would leave the file missing after the next save.
    fs::remove(folder() / "Pistol.dat");
    ASSERT_TRUE(save::write_weapon_file("Pistol", spent));
    ASSERT_TRUE(platform::flush_storage());
    EXPECT_EQ(read_all(folder() / "Pistol.dat"), save::encode_record(spent));
    EXPECT_EQ(files_in(folder()).size(), 2u) << "no temporary file is left";
}

// The atomic replace itself is tested in the storage tests; here, that a save that failed on the way
// is kept and tried again, so the upgrade is not lost, and that the failure and the recovery are said
// once each.
TEST_F(SaveFiles, AWriteThatFailedIsKeptAndReachesTheDiskOnTheRetry) {
    ASSERT_TRUE(save::write_weapon_file("Pistol", pistol));
    // The first write has to be finished before the failure is armed, or the failure could hit
    // this write and not the upgrade.
    ASSERT_TRUE(platform::flush_storage());

    test_support::LogCapture log;
    const serialized_objects upgraded{500, 120, 12, 50, 35, true};
    platform::testing::fail_next_atomic_write_before_rename();
    // True means that the write was accepted, not that it is on disk: the attempt that is set to
    // fail belongs to this very write.
    EXPECT_TRUE(save::write_weapon_file("Pistol", upgraded));
    EXPECT_EQ(save::read_weapon_file("Pistol").record, upgraded) << "the run sees its own write";
    // The flush succeeds only because the write is tried again after the injected failure.
    EXPECT_TRUE(platform::flush_storage());
    EXPECT_EQ(log.count_containing("injected failure before rename"), 1);
    EXPECT_EQ(log.count_containing("is written now"), 1);
    EXPECT_EQ(read_all(folder() / "Pistol.dat"), save::encode_record(upgraded));
    // The failed attempt stopped before its rename, so this also shows that its temporary file is
    // gone.
    EXPECT_EQ(files_in(folder()).size(), 1u);
}

// A weapon file that is intact but cannot be opened (another user's, mode 600; no descriptor left):
// never moved aside, never written over, one line; the next normal run loads it.
TEST_F(SaveFiles, AnUnreadableFileIsLeftAloneAndLoadsInTheNextRun) {
    ASSERT_TRUE(save::write_weapon_file("Pistol", pistol));
    ASSERT_TRUE(platform::flush_storage());
    const fs::path file = folder() / "Pistol.dat";
    // Other users need read and execute permission on the folder, or the child running as another
    // user would fail at the folder and never reach the file's own mode.
    fs::permissions(folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // Kept for comparison after each case, because an attempt to write over the file would show up
    // as changed bytes.
    const Bytes before = read_all(file);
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
        // Changing the user needs privileges that the test run may not have. The descriptor case
        // needs none and still runs.
        if (c.limits.as_nobody && !test_support::can_drop_to_nobody()) continue;
        // The limits apply to a child process, so the test itself can still open files afterwards.
        // The child reports through its exit status, where 1 to 5 name the step that went wrong
        // and 0 means that all of them held.
        const int status = test_support::run_in_child(c.limits, [] {
            test_support::LogCapture log;
            // What start-up does for a weapon: load; if nothing loaded, write the scene's values and load.
            if (save::read_weapon_file("Pistol").status != save::LoadStatus::unreadable) return 1;
            // The write must be refused. If it were accepted, the scene's default values would
            // replace a good save that merely could not be opened this time.
            if (save::write_weapon_file("Pistol", serialized_objects{0, 40, 12, 10, 30, false})) return 2;
            if (save::read_weapon_file("Pistol").status != save::LoadStatus::unreadable) return 3;
            // Flushing before the lines are counted gives a wrongly queued write the chance to
            // reach the disk or to log something.
            platform::flush_storage();
            if (log.lines().size() != 1) return 4;
            return log.lines()[0].find("left as it is") != std::string::npos ? 0 : 5;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read_all(file), before);
        // An exact match on the listing rules out both a .bad copy and a leftover temporary file.
        EXPECT_EQ(files_in(folder()), std::vector<std::string>{"Pistol.dat"});
    }
    // Without the child's limits the same file loads with its old values, so the failed runs left
    // nothing behind that blocks it.
    const auto loaded = save::read_weapon_file("Pistol");
    EXPECT_EQ(loaded.status, save::LoadStatus::loaded);
    EXPECT_EQ(loaded.record, pistol);
}

TEST_F(SaveFiles, ANameTooLongForTheFileSystemIsRefusedUpFrontOnce) {
    // Exactly at the limit, so the pair of names pins the boundary: this length is accepted, and
    // one byte more is refused.
    const std::string longest(save::max_save_name_bytes, 'g');
    ASSERT_TRUE(save::write_weapon_file(longest, pistol));
    EXPECT_EQ(save::read_weapon_file(longest).record, pistol);

    const std::string too_long = longest + "g";
    test_support::LogCapture log;
    EXPECT_FALSE(save::save_file_path(too_long));
    EXPECT_EQ(save::read_weapon_file(too_long).status, save::LoadStatus::missing);
    EXPECT_FALSE(save::write_weapon_file(too_long, pistol));
    EXPECT_EQ(save::read_weapon_file(too_long).status, save::LoadStatus::missing);
    // The flush comes before the count so that a late message is counted too. It also has to
    // succeed for the longest allowed name, whose write may still be pending.
    ASSERT_TRUE(platform::flush_storage());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("longer than"), std::string::npos) << log.lines()[0];
}

TEST_F(SaveFiles, AnUndecodableFileIsKeptAsBadAndReadsAsUndecodable) {
    // The hand-built stream is well formed apart from the meaning of one value, so this case gets
    // past the structure and fails on the rule that a price is not negative.
    save_test::NrbfStream negative = save_test::weapon_stream(-500, 120, 12, 25, 35, true);
    struct Case {
        std::string name;
        Bytes bytes;
        std::string reason_part;
    };
    const Bytes good = save::encode_record(pistol);
    const Case cases[] = {
        {"cut short", Bytes(good.begin(), good.end() - 3), "ends early"},
        {"empty", {}, "ends early"},
        {"a negative price", negative.bytes(), "must not be negative"},
        {"a mission file under a weapon's name", save::encode_record(serialized_data{true}),
         "holds a serialized_data record, expected serialized_objects"},
        {"larger than the cap", Bytes(5000, 0x0B), "larger than 4096 bytes"},
    };
    const fs::path file = folder() / "Pistol.dat";
    const fs::path bad = folder() / "Pistol.dat.bad";
    // The cases share one folder on purpose. The first creates Pistol.dat.bad and each later one
    // has to replace the copy left by the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_raw(file, c.bytes);
        test_support::LogCapture log;
        const auto result = save::read_weapon_file("Pistol");
        EXPECT_EQ(result.status, save::LoadStatus::undecodable);
        EXPECT_EQ(result.record, serialized_objects{}) << "nothing of a bad file is copied";
        EXPECT_NE(result.reason.find(c.reason_part), std::string::npos) << result.reason;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string() + "\" cannot be decoded"), std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(bad.string()), std::string::npos) << log.lines()[0];

        // The bad file is kept (replacing an older one) and the caller's fresh write then loads.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(read_all(bad), c.bytes);
        // With the bad file moved aside, the next read reports missing, so a caller can go on as
        // on a first start.
        EXPECT_EQ(save::read_weapon_file("Pistol").status, save::LoadStatus::missing);
        ASSERT_TRUE(save::write_weapon_file("Pistol", pistol));
        // Reads see pending writes, so without this flush the write could hide the raw file that
        // the next case plants, or land on top of it.
        ASSERT_TRUE(platform::flush_storage());
        EXPECT_EQ(save::read_weapon_file("Pistol").status, save::LoadStatus::loaded);
    }

    // The reverse mix-up: a valid weapon record under a mission's name is refused as well and kept
    // in the same way.
    write_raw(folder() / "bank_job.dat", good);
    EXPECT_EQ(save::read_mission_file("bank_job").status, save::LoadStatus::undecodable);
    EXPECT_TRUE(fs::exists(folder() / "bank_job.dat.bad"));
}

}  // namespace
