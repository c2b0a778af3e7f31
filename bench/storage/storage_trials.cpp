// Crash and concurrency trials for the saved state, run by hand:
//   bench_storage_trials kill [TRIALS [paced]]  kill -9 a writing game at random moments
//   bench_storage_trials writers [SECONDS]   two copies writing one save file while a reader reads it
//
// kill: a child plays the part of the game: each round it changes the balance, the health upgrade and
// the pistol's reserve to the round number (one preference write each and one weapon-file write, all
// through the storage writer), reports the round as handed over, and every eighth round waits for the
// writer (as pause and quit do) and reports the round as flushed. The parent kills it after a random
// 0-40 ms, then opens the store and the file as the next run would. Counted: corrupt (the store does
// not open clean, or the file does not decode), lost (a flushed round missing), and the handed-over
// rounds not on disk (the crash window: what a kill can take).
//
// writers: first two copies of the game on one folder (the second must find the lock taken and write
// nothing), then two processes replacing one file with the atomic writer as fast as they can, with no
// lock, while a reader reads it. Counted: reads that saw an empty, partial or undecodable file, failed
// writes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/game_files.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_writer.h"
#include "save/nrbf_codec.h"
#include "save/save_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "borough-trials-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class CountingSink final : public platform::LogSink {
public:
    void write(platform::LogKind, std::string_view text) override {
        ++lines;
        last.assign(text);
    }
    int lines = 0;
    std::string last;
};

serialized_objects pistol_with(std::int32_t reserve) {
    return serialized_objects{500, reserve, 12, 25, 35, true};
}

struct Report {
    std::int32_t handed_over = -1;
    std::int32_t flushed = -1;
    std::vector<std::pair<std::int32_t, std::int64_t>> handed_at;  // round, when it was handed over
};

// Paced: one round per 16 ms frame (already far more saving than play does); else as fast as it goes.
bool paced = false;

[[noreturn]] void play_and_report(const fs::path& folder, int pipe_end) {
    platform::set_data_folder(folder);
    platform::lock_data_folder();
    std::int32_t round = platform::preferences().get_int("");
    for (;;) {
        ++round;
        platform::preferences().set_int("", round);
        platform::preferences().set_int("health", round);
        save::write_weapon_file("Pistol", pistol_with(round));
        std::int64_t message[3] = {0, round, Clock::now().time_since_epoch().count()};
        if (round % 8 == 0) {
            platform::flush_storage();
            message[0] = 1;
        }
        if (::write(pipe_end, message, sizeof message) != static_cast<ssize_t>(sizeof message)) ::_exit(1);
        if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

int kill_trials(int trials) {
    ScratchFolder folder;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_us(0, 40000);
    int corrupt = 0;
    int lost = 0;
    int window_max = 0;
    long window_total = 0;
    int rounds_total = 0;
    std::int32_t previous = 0;
    double oldest_lost_ms = 0.0;
    for (int trial = 0; trial < trials; ++trial) {
        int ends[2];
        if (::pipe(ends) != 0) return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            play_and_report(folder.path(), ends[1]);
        }
        ::close(ends[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        const std::int64_t killed_at = Clock::now().time_since_epoch().count();
        Report report;
        std::int64_t message[3];
        while (::read(ends[0], message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
            report.handed_over = static_cast<std::int32_t>(message[1]);
            report.handed_at.emplace_back(report.handed_over, message[2]);
            if (message[0] == 1) report.flushed = static_cast<std::int32_t>(message[1]);
        }
        ::close(ends[0]);
        ::waitpid(child, nullptr, 0);

        // The next run.
        CountingSink sink;
        platform::set_log_sink(&sink);
        platform::set_data_folder(folder.path());
        const std::int32_t balance = platform::preferences().get_int("");
        const std::int32_t health = platform::preferences().get_int("health");
        const auto weapon = save::read_weapon_file("Pistol");
        platform::close_preferences();
        platform::set_log_sink(nullptr);
        if (sink.lines > 0) {
            ++corrupt;
            std::fprintf(stderr, "trial %d: %s\n", trial, sink.last.c_str());
        }
        const bool weapon_ok = weapon.status == save::LoadStatus::loaded ||
                               (weapon.status == save::LoadStatus::missing && report.flushed < 0);
        if (!weapon_ok) ++corrupt;
        const std::int32_t reserve =
            weapon.status == save::LoadStatus::loaded ? weapon.record.total_bullets_data : 0;
        const std::int32_t on_disk = std::min({balance, health, reserve});
        if (on_disk < report.flushed) ++lost;
        const int window = std::max(0, report.handed_over - std::max({balance, health, reserve}));
        window_max = std::max(window_max, window);
        window_total += window;
        rounds_total += std::max(0, report.handed_over - previous);
        // The oldest handed-over write the kill took: how long it had been waiting for the disk.
        for (const auto& [round, when] : report.handed_at) {
            if (round <= on_disk) continue;
            oldest_lost_ms = std::max(
                oldest_lost_ms,
                std::chrono::duration<double, std::milli>(Clock::duration(killed_at - when)).count());
            break;
        }
        previous = std::max({balance, health, reserve, previous});
    }
    std::printf("kill -9 trials: %d, corrupt: %d, flushed writes lost: %d\n", trials, corrupt, lost);
    std::printf("handed-over rounds not on disk after the kill (each round = 3 writes): mean %.2f, max %d\n",
                static_cast<double>(window_total) / trials, window_max);
    std::printf(
        "the oldest write a kill took had been handed over %.2f ms before the kill (max over trials)\n",
        oldest_lost_ms);
    std::printf("rounds played over all trials: %d\n", rounds_total);
    return corrupt == 0 && lost == 0 ? 0 : 1;
}

int two_copies_on_one_folder() {
    ScratchFolder folder;
    platform::set_data_folder(folder.path());
    if (platform::lock_data_folder() != platform::DataFolderLock::owned) return 1;
    platform::preferences().set_int("", 100);
    save::write_weapon_file("Hammer", pistol_with(7));
    platform::flush_storage();

    const pid_t second = ::fork();
    if (second == 0) {
        CountingSink sink;
        platform::set_log_sink(&sink);
        // A second copy: the same folder, its own lock attempt.
        platform::release_data_folder_lock();
        platform::close_preferences();
        const platform::DataFolderLock lock = platform::lock_data_folder();
        const bool sees = platform::preferences().get_int("") == 100 &&
                          save::read_weapon_file("Hammer").record.total_bullets_data == 7;
        for (int i = 0; i < 200; ++i) {
            platform::preferences().set_int("", 100 + i + 1);
            save::write_weapon_file("Hammer", pistol_with(8 + i));
        }
        platform::flush_storage();
        ::_exit(lock == platform::DataFolderLock::in_use && sees && sink.lines == 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(second, &status, 0);
    platform::close_preferences();
    const bool untouched = platform::preferences().get_int("") == 100 &&
                           save::read_weapon_file("Hammer").record.total_bullets_data == 7;
    std::printf("second copy on the folder: %s, 400 writes attempted, reached the disk: %s\n",
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "read-only, said once, saw the stored values"
                                                              : "NOT read-only",
                untouched ? "0" : "some");
    platform::set_data_folder({});
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && untouched ? 0 : 1;
}

int two_raw_writers(int seconds) {
    ScratchFolder folder;
    const fs::path file = folder.path() / "Hammer.dat";
    const std::vector<std::uint8_t> contents[2] = {save::encode_record(pistol_with(1)),
                                                   save::encode_record(pistol_with(2000000))};
    platform::write_file_atomic(file, contents[0]);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    int ends[2][2];
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        if (::pipe(ends[w]) != 0) return 1;
        writers[w] = ::fork();
        if (writers[w] == 0) {
            CountingSink quiet;
            platform::set_log_sink(&quiet);
            std::int32_t counts[2] = {0, 0};
            while (Clock::now() < end) {
                ++counts[0];
                if (!platform::write_file_atomic(file, contents[w])) ++counts[1];
            }
            const ssize_t written = ::write(ends[w][1], counts, sizeof counts);
            ::_exit(written == static_cast<ssize_t>(sizeof counts) ? 0 : 1);
        }
        ::close(ends[w][1]);
    }
    long reads = 0;
    long bad = 0;
    while (Clock::now() < end) {
        const platform::FileRead read = platform::read_file(file, 4096);
        ++reads;
        if (read.status != platform::FileRead::Status::ok ||
            (read.bytes != contents[0] && read.bytes != contents[1]))
            ++bad;
    }
    std::int32_t writes = 0;
    std::int32_t failed = 0;
    for (int w = 0; w < 2; ++w) {
        std::int32_t counts[2] = {0, 0};
        if (::read(ends[w][0], counts, sizeof counts) == static_cast<ssize_t>(sizeof counts)) {
            writes += counts[0];
            failed += counts[1];
        }
        ::close(ends[w][0]);
        ::waitpid(writers[w], nullptr, 0);
    }
    int left = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left += platform::is_atomic_write_temporary(entry.path().filename().string()) ? 1 : 0;
    std::printf(
        "two writers, %d s: %d writes (%d failed), %ld reads, %ld empty/partial/undecodable, %d temporaries "
        "left\n",
        seconds, writes, failed, reads, bad, left);
    return bad == 0 && failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    paced = argc > 3 && std::string(argv[3]) == "paced";
    if (mode == "kill") return kill_trials(count > 0 ? count : 200);
    if (mode == "writers") {
        const int copies = two_copies_on_one_folder();
        return two_raw_writers(count > 0 ? count : 8) | copies;
    }
    std::fprintf(stderr, "usage: bench_storage_trials kill [TRIALS [paced]] | writers [SECONDS]\n");
    return 2;
}
