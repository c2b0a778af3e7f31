/*
 * Runs the save command in-process and checks its exit status, standard output and error text.
 * Each test fills the fixture's temporary data folder, through the save functions, the preference
 * store or raw bytes, and then calls run_command, which captures both streams. Status 0 means the
 * output was printed, 1 that a file could not be shown, and 2 that the arguments were wrong. One
 * test forks a second process to hold the folder while the command reads it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf_test_stream.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_writer.h"
#include "save/save_command.h"
#include "save/save_files.h"
#include "save_fixture.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// The command writes to the streams it is handed, so two string streams are enough to capture
// everything without starting a process.
CommandRun run_command(std::vector<std::string_view> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = save::run_save_command(args, out, err);
    return {status, out.str(), err.str()};
}

// Puts bytes on disk directly, past the storage writer, so a test can plant content the save
// functions would not produce. The stream's destructor closes the file, so the bytes are there on
// return.
void write_raw(const fs::path& path, const save_test::Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using SaveCommand = save_test::SaveFolderTest;

TEST_F(SaveCommand, ShowPrintsTheRecordAsOneLineOfJson) {
    ASSERT_TRUE(save::write_weapon_file("Pistol", serialized_objects{500, 120, 12, 25, 35, true}));
    ASSERT_TRUE(save::write_mission_file("bank_job", serialized_data{false}));
    const std::string weapon_path = (folder() / "Pistol.dat").string();

    const CommandRun weapon = run_command({"show", weapon_path});
    EXPECT_EQ(weapon.status, 0) << weapon.err;
    EXPECT_EQ(
        weapon.out,
        "{\"class\":\"serialized_objects\",\"library\":\"Borough\",\"library_id\":2,\"gun_prize_data\":500,"
        "\"total_bullets_data\":120,\"clip_size_data\":12,\"damage_data\":25,\"gun_range_data\":35,"
        "\"equipped_or_not\":true}\n");
    EXPECT_EQ(weapon.err, "");

    // A bare name that is not in the working folder is looked up in the data folder.
    const CommandRun mission = run_command({"show", "bank_job.dat"});
    EXPECT_EQ(mission.status, 0) << mission.err;
    EXPECT_EQ(mission.out,
              "{\"class\":\"serialized_data\",\"library\":\"Borough\",\"library_id\":2,"
              "\"mission_clear_data\":false}\n");

    // A foreign library name that is not valid UTF-8 still prints.
    save_test::NrbfStream foreign = save_test::mission_stream(true);
    // The byte FF can never occur in UTF-8. The expected output has EF BF BD in its place, which
    // is U+FFFD, the replacement character.
    foreign.library_name = "old\xff";
    write_raw(folder() / "foreign.dat", foreign.bytes());
    const CommandRun odd = run_command({"show", (folder() / "foreign.dat").string()});
    EXPECT_EQ(odd.status, 0) << odd.err;
    EXPECT_NE(odd.out.find("\"library\":\"old\xef\xbf\xbd\""), std::string::npos) << odd.out;
}

TEST_F(SaveCommand, ShowGivesTheReasonAndStatusOneForWhatItCannotRead) {
    const save_test::Bytes boolean_two = save_test::mission_stream(false).bytes();
    // The stream built above is a valid record holding false; only this copy is damaged.
    save_test::Bytes bad = boolean_two;
    // The last byte is the end record and the one before it is the boolean, so this turns a 0 into
    // a 2 and leaves the rest of the stream intact.
    bad[bad.size() - 2] = 2;
    const fs::path file = folder() / "bank_job.dat";
    write_raw(file, bad);

    const CommandRun undecodable = run_command({"show", file.string()});
    EXPECT_EQ(undecodable.status, 1);
    EXPECT_EQ(undecodable.out, "");
    // Offset 80 follows from the layout: 17 bytes of header, 13 of library, 25 of class start, 19
    // of member name, 2 of type codes and 4 of library id come before the value.
    EXPECT_NE(
        undecodable.err.find(file.string() + ": cannot be decoded: byte 80: \"mission_clear_data\" is 2"),
        std::string::npos)
        << undecodable.err;
    EXPECT_TRUE(fs::exists(file)) << "looking at a file never moves it";

    const CommandRun missing = run_command({"show", (folder() / "nothing.dat").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

TEST_F(SaveCommand, ShowPrefsPrintsEveryEntryEscaped) {
    platform::PreferenceStore& store = platform::preferences();
    // The empty string is a key like the others here and must be listed too.
    store.set_int("", 80000);
    store.set_string("Clothes_save", "tex \"blue\"\n");
    store.set_int("Reward", 700);
    // 0.5 has an exact binary form, so the printed text does not depend on how floats are rounded.
    store.set_float("volume", 0.5f);
    store.set_string("weird", "\xff");

    const CommandRun prefs = run_command({"show-prefs"});
    EXPECT_EQ(prefs.status, 0) << prefs.err;
    // The keys were set in byte order already, so this output fits both sorted order and insertion
    // order. The quotes and the newline must come out as JSON escapes to keep each entry on one
    // line.
    EXPECT_EQ(prefs.out,
              "{\"key\":\"\",\"type\":\"int\",\"value\":80000}\n"
              "{\"key\":\"Clothes_save\",\"type\":\"string\",\"value\":\"tex \\\"blue\\\"\\n\"}\n"
              "{\"key\":\"Reward\",\"type\":\"int\",\"value\":700}\n"
              "{\"key\":\"volume\",\"type\":\"float\",\"value\":0.5}\n"
              "{\"key\":\"weird\",\"type\":\"string\",\"value\":\"\xef\xbf\xbd\"}\n");
}

// A running game holds the folder's lock and its store open; the command only reads, beside it.
TEST_F(SaveCommand, ShowWorksBesideARunningGame) {
    // Both pipes must exist before the fork so that the two processes share them. The child
    // reports on ready once its data is stored, and then waits on done.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        if (platform::lock_data_folder() != platform::DataFolderLock::owned) ::_exit(1);
        platform::preferences().set_int("", 4321);
        save::write_weapon_file("Pistol", serialized_objects{500, 9, 12, 25, 35, true});
        // Without this flush the ready byte could be sent while the data was still waiting to be
        // written, and the parent would read too early.
        platform::flush_storage();
        char byte = 1;
        // Blocking on done keeps the child alive, and with it the lock, while the parent runs its
        // commands. _exit then skips destructors and exit handlers, so the child does not clean up
        // the folder that it shares with the parent.
        if (::write(ready[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) != 1) ::_exit(2);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    const CommandRun prefs = run_command({"show-prefs"});
    const CommandRun show = run_command({"show", "Pistol.dat"});
    // The child is released before the output is checked, so a failed expectation on the output
    // does not leave it waiting.
    ASSERT_EQ(::write(done[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int end : {ready[0], ready[1], done[0], done[1]})
        ::close(end);

    EXPECT_EQ(prefs.status, 0) << prefs.err;
    EXPECT_EQ(prefs.out, "{\"key\":\"\",\"type\":\"int\",\"value\":4321}\n");
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("\"total_bullets_data\":9"), std::string::npos) << show.out;
}

TEST_F(SaveCommand, UsageErrorsExitWithTwo) {
    // In order: no subcommand, a missing path, one path too many, an unknown subcommand, and an
    // argument where none is taken.
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {}, {"show"}, {"show", "a.dat", "b.dat"}, {"list"}, {"show-prefs", "extra"}}) {
        const CommandRun r = run_command(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: borough save"), std::string::npos);
    }
    // Help that was asked for is a success and goes to standard output, while usage errors go to
    // the error stream.
    const CommandRun help = run_command({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("show-prefs"), std::string::npos);
}

}  // namespace
