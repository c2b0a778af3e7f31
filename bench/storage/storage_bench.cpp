// Costs of the storage layer on this machine's disk: a preference write that changes the value (handed
// to the writer thread, and the same until it is durable), one that does not (must do no I/O at all),
// an atomic game-file write, and what a frame waits for when it saves while the disk is busy.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/storage/data_folder.h"
#include "platform/storage/game_files.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_writer.h"
#include "save/nrbf_codec.h"
#include "save/save_files.h"

namespace {

// A fresh folder next to the other temporary files, removed when the benchmark ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "borough-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What the caller pays: the value changes in memory and the write is handed over. A fixed count, since
// every one of them is also committed on the writer thread at disk speed.
void preference_write_changed(benchmark::State& state) {
    ScratchFolder folder;
    auto store = platform::PreferenceStore::open(folder.path() / "preferences.sqlite3");
    std::int32_t balance = 0;
    for (auto _ : state) {
        store->set_int("", ++balance);
        // Keep the queue short, as play does (a few changed values a second at most).
        state.PauseTiming();
        platform::flush_storage();
        state.ResumeTiming();
    }
    state.counters["statements"] = benchmark::Counter(static_cast<double>(store->write_count()));
    state.counters["statements_per_write"] = benchmark::Counter(static_cast<double>(store->write_count()) /
                                                                static_cast<double>(state.iterations()));
}
BENCHMARK(preference_write_changed)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same write until it is on disk (one durable commit on the writer thread).
void preference_write_changed_durable(benchmark::State& state) {
    ScratchFolder folder;
    auto store = platform::PreferenceStore::open(folder.path() / "preferences.sqlite3");
    std::int32_t balance = 0;
    for (auto _ : state) {
        store->set_int("", ++balance);
        platform::flush_storage();
    }
}
BENCHMARK(preference_write_changed_durable)->Unit(benchmark::kMicrosecond);

// What the menu and the HUD do every frame: write the unchanged balance back.
void preference_write_unchanged(benchmark::State& state) {
    ScratchFolder folder;
    auto store = platform::PreferenceStore::open(folder.path() / "preferences.sqlite3");
    store->set_int("", 80000);
    const std::uint64_t before = store->write_count();
    for (auto _ : state)
        store->set_int("", store->get_int(""));
    state.counters["statements"] = benchmark::Counter(static_cast<double>(store->write_count() - before));
}
BENCHMARK(preference_write_unchanged);

void preference_write_unchanged_string(benchmark::State& state) {
    ScratchFolder folder;
    auto store = platform::PreferenceStore::open(folder.path() / "preferences.sqlite3");
    store->set_string("Clothes_save", "jacket_red_long_texture_name");
    const std::uint64_t before = store->write_count();
    for (auto _ : state)
        store->set_string("Clothes_save", "jacket_red_long_texture_name");
    state.counters["statements"] = benchmark::Counter(static_cast<double>(store->write_count() - before));
}
BENCHMARK(preference_write_unchanged_string);

void game_file_write_atomic(benchmark::State& state) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "Pistol.dat";
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)));
    std::uint8_t next = 0;
    std::int64_t failures = 0;
    for (auto _ : state) {
        bytes[0] = ++next;
        if (!platform::write_file_atomic(file, bytes)) ++failures;
    }
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(game_file_write_atomic)->Arg(200)->Unit(benchmark::kMicrosecond);

void game_file_read(benchmark::State& state) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "Pistol.dat";
    platform::write_file_atomic(file, std::vector<std::uint8_t>(200, 7));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::read_file(file, 4096));
}
BENCHMARK(game_file_read)->Unit(benchmark::kMicrosecond);

// Another program keeps the disk busy: large writes, each flushed, in a folder beside ours.
class DiskLoad {
public:
    DiskLoad() : thread_([this] { run(); }) {}
    ~DiskLoad() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        const std::vector<std::uint8_t> block(8 << 20, 0x5a);
        const std::filesystem::path file = folder_.path() / "load.bin";
        while (!stop_)
            platform::write_file_atomic(file, block);
    }
    ScratchFolder folder_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    return values[index];
}

// Another program holds the store's write lock for the whole run.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) == SQLITE_OK)
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~StoreLock() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// One frame's saving, as a purchase does it: a changed balance and a weapon-file write. First arg 0:
// as the game does it (handed to the writer thread); 1: the same work done on the frame (the write and
// the commit waited for), the way it was before the writer thread. Frames are 16 ms apart, so the
// writer keeps up as it would in play; the time counted is only the frame's own calls. Second arg: 0
// quiet, 1 another program keeps the disk busy, 2 another program holds the store's write lock.
void frame_wait_on_storage(benchmark::State& state) {
    const bool on_the_frame = state.range(0) == 1;
    std::optional<DiskLoad> load;
    if (state.range(1) == 1) load.emplace();
    ScratchFolder folder;
    platform::set_data_folder(folder.path());
    platform::preferences().set_int("", -1);
    platform::flush_storage();
    std::optional<StoreLock> lock;
    if (state.range(1) == 2) lock.emplace(folder.path() / "preferences.sqlite3");
    std::vector<double> waits_us;
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        const auto start = std::chrono::steady_clock::now();
        platform::preferences().set_int("", round);
        const serialized_objects pistol{500, round, 12, 25, 35, true};
        if (on_the_frame) {
            platform::flush_storage();
            platform::write_file_atomic(folder.path() / "Pistol.dat", save::encode_record(pistol));
        } else {
            save::write_weapon_file("Pistol", pistol);
        }
        const double waited =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        waits_us.push_back(waited);
        state.SetIterationTime(waited / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    lock.reset();
    platform::flush_storage();
    platform::set_data_folder({});
    state.counters["p50_us"] = percentile(waits_us, 0.50);
    state.counters["p99_us"] = percentile(waits_us, 0.99);
    state.counters["max_us"] = percentile(waits_us, 1.0);
}
BENCHMARK(frame_wait_on_storage)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
