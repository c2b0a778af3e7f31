#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nrbf_test_stream.h"
#include "platform/storage/game_files_testing.h"
#include "save/nrbf_codec.h"
#include "save/save_files.h"
#include "save_fixture.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using save_test::Bytes;

using SaveFiles = save_test::SaveFolderTest;

const serialized_objects pistol{500, 120, 12, 25, 35, true};

Bytes read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_raw(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(SaveFiles, OrdinaryNamesMapToTheirPathAndOthersGetNoFile) {
    for (const std::string name : {"Pistol", "AK 47", "gun.v2", "...", "Shotgun_01", "Gew\xc3\xa4hr"}) {
        SCOPED_TRACE(name);
        const std::optional<fs::path> path = save::save_file_path(name);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->string(), folder().string() + "/" + name + ".dat");
        ASSERT_TRUE(save::write_weapon_file(name, pistol));
        EXPECT_TRUE(fs::exists(*path));
        const auto loaded = save::read_weapon_file(name);
        EXPECT_EQ(loaded.status, save::LoadStatus::loaded);
        EXPECT_EQ(loaded.record, pistol);
    }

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
        test_support::LogCapture log;
        EXPECT_FALSE(save::save_file_path(name));
        EXPECT_FALSE(save::write_weapon_file(name, pistol));
        EXPECT_FALSE(save::write_mission_file(name, serialized_data{true}));
        EXPECT_EQ(save::read_weapon_file(name).status, save::LoadStatus::missing);
        EXPECT_EQ(save::read_mission_file(name).status, save::LoadStatus::missing);
        EXPECT_EQ(log.count_containing("not a single safe file name"), 4);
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
    EXPECT_EQ(save::read_weapon_file("Pistol").record, spent);
    fs::remove(folder() / "Pistol.dat");
    ASSERT_TRUE(save::write_weapon_file("Pistol", spent));
    EXPECT_EQ(read_all(folder() / "Pistol.dat"), save::encode_record(spent));
    EXPECT_FALSE(fs::exists(folder() / "Pistol.dat.tmp"));
}

TEST_F(SaveFiles, AWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
    ASSERT_TRUE(save::write_weapon_file("Pistol", pistol));
    ASSERT_TRUE(save::write_mission_file("bank_job", serialized_data{false}));

    const serialized_objects upgraded{500, 120, 12, 50, 35, true};
    platform::testing::fail_next_atomic_write_before_rename();
    EXPECT_FALSE(save::write_weapon_file("Pistol", upgraded));
    platform::testing::fail_next_atomic_write_before_rename();
    EXPECT_FALSE(save::write_mission_file("bank_job", serialized_data{true}));

    EXPECT_EQ(read_all(folder() / "Pistol.dat"), save::encode_record(pistol));
    EXPECT_EQ(save::read_weapon_file("Pistol").record, pistol);
    EXPECT_FALSE(save::read_mission_file("bank_job").record.mission_clear_data);
    EXPECT_FALSE(fs::exists(folder() / "Pistol.dat.tmp"));
    EXPECT_FALSE(fs::exists(folder() / "bank_job.dat.tmp"));

    // The next write of the same values is not mistaken for one already on disk.
    ASSERT_TRUE(save::write_weapon_file("Pistol", upgraded));
    EXPECT_EQ(save::read_weapon_file("Pistol").record, upgraded);
}

TEST_F(SaveFiles, AnUndecodableFileIsKeptAsBadAndReadsAsUndecodable) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_raw(file, c.bytes);
        test_support::LogCapture log;
        const auto result = save::read_weapon_file("Pistol");
        EXPECT_EQ(result.status, save::LoadStatus::undecodable);
        EXPECT_EQ(result.record, serialized_objects{}) << "nothing of a bad file is copied";
        EXPECT_NE(result.reason.find(c.reason_part), std::string::npos) << result.reason;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string() + " cannot be decoded"), std::string::npos)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(bad.string()), std::string::npos) << log.lines()[0];

        // The bad file is kept (replacing an older one) and the caller's fresh write then loads.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(read_all(bad), c.bytes);
        EXPECT_EQ(save::read_weapon_file("Pistol").status, save::LoadStatus::missing);
        ASSERT_TRUE(save::write_weapon_file("Pistol", pistol));
        EXPECT_EQ(save::read_weapon_file("Pistol").status, save::LoadStatus::loaded);
    }

    write_raw(folder() / "bank_job.dat", good);
    EXPECT_EQ(save::read_mission_file("bank_job").status, save::LoadStatus::undecodable);
    EXPECT_TRUE(fs::exists(folder() / "bank_job.dat.bad"));
}

}  // namespace
