/*
 * Exercises a key-value store kept in one file: typed reads and writes, what survives a close and
 * reopen, which writes cost a statement, and the order entries are visited in. The fixture gives
 * each test its own temporary folder and opens stores on one fixed path inside it, so a second
 * open in the same test reads what the first store left behind. Checks go through the getters,
 * has_key and write_count. The test for writes that change nothing also compares file sizes and
 * modification times taken with stat, since the getters alone could not show a needless rewrite.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using platform::PreferenceEntry;
using platform::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder_.path() / "preferences.sqlite3"; }
    // Each call opens the same path, so calling it again after the first store is gone is how a
    // test checks what reached the disk.
    std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(file()); }

    // The fixture outlives the test body, so a store held in a local variable is closed before
    // this folder object is destroyed.
    test_support::TempDir folder_;
};

TEST_F(PreferenceStoreTest, AbsentKeysReadAsDefaultsAndOpeningCleanlyLogsNothing) {
    // The capture must exist before open(), or messages logged while opening would be missed.
    test_support::LogCapture log;
    auto store = open();
    EXPECT_EQ(store->get_int("health"), 0);
    EXPECT_EQ(store->get_float("health"), 0.0f);
    EXPECT_EQ(store->get_string("health"), "");
    EXPECT_FALSE(store->has_key("health"));
    EXPECT_FALSE(store->has_key(""));
    EXPECT_EQ(store->write_count(), 0u);
    EXPECT_TRUE(log.lines().empty());
    // Opening alone creates the file, even though write_count is still 0.
    EXPECT_TRUE(std::filesystem::exists(file()));
}

TEST_F(PreferenceStoreTest, EachKeyHoldsOneTypedValueAndOtherGettersReadDefaults) {
    auto store = open();
    store->set_int("n", 42);
    store->set_float("f", 1.5f);
    store->set_string("s", "42");

    EXPECT_EQ(store->get_int("n"), 42);
    // The integer 42 is not converted to the text "42"; a getter of another type reads its own
    // default. The text "42" below is likewise not parsed as a number.
    EXPECT_EQ(store->get_string("n"), "");
    EXPECT_EQ(store->get_float("n"), 0.0f);
    EXPECT_EQ(store->get_float("f"), 1.5f);
    EXPECT_EQ(store->get_int("f"), 0);
    EXPECT_EQ(store->get_string("s"), "42");
    EXPECT_EQ(store->get_int("s"), 0);

    // Writing another type replaces the value: the old one no longer reads back.
    store->set_string("n", "now text");
    EXPECT_EQ(store->get_int("n"), 0);
    EXPECT_EQ(store->get_string("n"), "now text");
    store->set_int("s", 7);
    EXPECT_EQ(store->get_string("s"), "");
    EXPECT_EQ(store->get_int("s"), 7);
}

TEST_F(PreferenceStoreTest, TheEmptyKeyIsAnOrdinaryKeyAndKeysAreCaseSensitive) {
    auto store = open();
    store->set_int("", 80000);
    store->set_string("combo2", "lower");
    store->set_string("Combo2", "Combo2");
    EXPECT_TRUE(store->has_key(""));
    EXPECT_EQ(store->get_int(""), 80000);
    // A default string_view has a null data pointer and length 0. It must find the same entry as
    // "".
    EXPECT_EQ(store->get_int(std::string_view()), 80000);
    EXPECT_EQ(store->get_string("Combo2"), "Combo2");
    EXPECT_EQ(store->get_string("combo2"), "lower");
    EXPECT_EQ(store->get_string("COMBO2"), "");

    // The old store is closed first. With the assignment alone, open() would run while the old
    // store still held the file.
    store.reset();
    store = open();
    EXPECT_EQ(store->get_int(""), 80000);
    EXPECT_EQ(store->get_string("Combo2"), "Combo2");
    EXPECT_EQ(store->get_string("combo2"), "lower");
}

TEST_F(PreferenceStoreTest, EveryValueSurvivesClosingAndReopening) {
    // The explicit length keeps all three bytes; without it the constructor would stop at the NUL
    // and yield "a".
    const std::string with_nul("a\0b", 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        // This store is destroyed at the end of the block, so the checks below read from a freshly
        // opened one.
        auto store = open();
        store->set_int("", -5);
        store->set_int("max", std::numeric_limits<std::int32_t>::max());
        store->set_int("min", std::numeric_limits<std::int32_t>::min());
        store->set_int("zero", 0);
        store->set_float("third", 1.0f / 3.0f);
        store->set_float("negative zero", -0.0f);
        store->set_float("inf", std::numeric_limits<float>::infinity());
        store->set_float("nan", nan);
        store->set_string("Clothes_save", "jacket_red");
        store->set_string("empty", "");
        store->set_string("名前", "値");
        store->set_string(with_nul, with_nul);
        store->set_string("doomed", "x");
        store->delete_key("doomed");
    }
    auto store = open();
    EXPECT_EQ(store->get_int(""), -5);
    EXPECT_EQ(store->get_int("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->get_int("min"), std::numeric_limits<std::int32_t>::min());
    // A stored 0 reads the same as an absent key, so only has_key can tell that it survived.
    EXPECT_TRUE(store->has_key("zero"));
    EXPECT_EQ(store->get_float("third"), 1.0f / 3.0f);
    // -0.0f == 0.0f is true, so an equality check would not notice a lost sign.
    EXPECT_TRUE(std::signbit(store->get_float("negative zero")));
    EXPECT_EQ(store->get_float("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->get_float("nan")));
    EXPECT_EQ(store->get_string("Clothes_save"), "jacket_red");
    EXPECT_TRUE(store->has_key("empty"));
    EXPECT_EQ(store->get_string("empty"), "");
    EXPECT_EQ(store->get_string("名前"), "値");
    EXPECT_EQ(store->get_string(with_nul), with_nul);
    EXPECT_FALSE(store->has_key("doomed"));
    // A key cut short at its NUL byte would have been stored as "a".
    EXPECT_FALSE(store->has_key("a"));
}

// Two stamps of a missing file compare equal, while a file that appears or vanishes between stamps
// differs in exists.
struct FileStamp {
    bool exists = false;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& other) const {
        // Nanoseconds count too: a rewrite of the same size within the same second would otherwise
        // go unnoticed.
        return exists == other.exists && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileStamp stamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_size, info.st_mtim};
}

// Covers the database and the side files SQLite may keep next to it, because a write can land in
// the write-ahead log or journal and leave the main file alone. The fixed suffix order lets two
// results be compared element by element.
std::vector<FileStamp> stamps(const std::filesystem::path& file) {
    std::vector<FileStamp> result;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path path = file;
        // Appends to the name itself, giving "preferences.sqlite3-wal"; operator/= would make the
        // suffix a path component.
        path += suffix;
        result.push_back(stamp(path));
    }
    return result;
}

TEST_F(PreferenceStoreTest, WritesThatChangeNothingRunNoStatementAndLeaveTheFilesUntouched) {
    auto store = open();
    store->set_int("", 1200);
    store->set_float("volume", std::numeric_limits<float>::quiet_NaN());
    store->set_string("gdpr", "gdpr");
    const std::uint64_t writes = store->write_count();
    EXPECT_EQ(writes, 3u);
    const std::vector<FileStamp> before = stamps(file());

    // The menu and the HUD write the unchanged balance back every frame.
    for (int frame = 0; frame < 200; ++frame) {
        store->set_int("", store->get_int(""));
        // NaN never equals itself, so a store that compared floats with == would see a change here
        // in each of the 200 frames.
        store->set_float("volume", std::numeric_limits<float>::quiet_NaN());
        store->set_string("gdpr", store->get_string("gdpr"));
        store->delete_key("never written");
    }
    EXPECT_EQ(store->write_count(), writes);
    EXPECT_EQ(stamps(file()), before);

    // A change of type or of value, and a real delete, each cost exactly one statement.
    store->set_string("", "1200");
    // The six statements are: text over the integer, integer over the text, 1200 to 1201, a new
    // "zero", its sign change, and the delete. The count goes from 3 to 9.
    store->set_int("", 1200);
    store->set_int("", 1201);
    store->set_float("zero", 0.0f);
    // Equal under ==, yet it counts as a change because the sign differs.
    store->set_float("zero", -0.0f);
    store->delete_key("gdpr");
    EXPECT_EQ(store->write_count(), writes + 6);
}

TEST_F(PreferenceStoreTest, AbsentKeyWrittenWithTheDefaultValueIsStored) {
    auto store = open();
    // Comparing only with get_int would find 0 already there and skip the write, so absence has to
    // be told apart from a stored default.
    store->set_int("health", 0);
    store->set_string("Tutorial_ingame", "");
    EXPECT_EQ(store->write_count(), 2u);
    EXPECT_TRUE(store->has_key("health"));
    EXPECT_TRUE(store->has_key("Tutorial_ingame"));
}

TEST_F(PreferenceStoreTest, EntriesAreVisitedInByteOrderOfTheirKeys) {
    auto store = open();
    store->set_string("b", "bee");
    store->set_int("a", 1);
    store->set_int("", 900);
    store->set_float("B", 2.5f);
    // In UTF-8 this key starts with byte 0xC3, after every ASCII letter. "B" (0x42) comes before
    // "a" (0x61), so the order is neither alphabetical nor the order of insertion.
    store->set_string("ä", "umlaut");

    // Holds its own copies of the key and text, so the checks do not depend on how long an entry
    // stays valid after the callback.
    struct Seen {
        std::string key;
        PreferenceEntry::Type type;
        std::int32_t int_value;
        float float_value;
        std::string string_value;
    };
    std::vector<Seen> seen;
    store->for_each_entry([&](const PreferenceEntry& entry) {
        seen.push_back({std::string(entry.key), entry.type, entry.int_value, entry.float_value,
                        std::string(entry.string_value)});
    });
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].key, "");
    EXPECT_EQ(seen[0].int_value, 900);
    EXPECT_EQ(seen[1].key, "B");
    EXPECT_EQ(seen[1].type, PreferenceEntry::Type::real);
    EXPECT_EQ(seen[1].float_value, 2.5f);
    EXPECT_EQ(seen[2].key, "a");
    EXPECT_EQ(seen[2].type, PreferenceEntry::Type::integer);
    EXPECT_EQ(seen[3].key, "b");
    EXPECT_EQ(seen[3].type, PreferenceEntry::Type::text);
    EXPECT_EQ(seen[3].string_value, "bee");
    EXPECT_EQ(seen[4].key, "ä");
}

}  // namespace
