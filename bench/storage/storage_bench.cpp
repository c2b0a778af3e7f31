// Costs of the storage layer on this machine's disk: a preference write that changes the value (one
// durable commit), one that does not (must do no I/O at all), and an atomic game-file write.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/storage/game_files.h"
#include "platform/storage/preference_store.h"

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

void preference_write_changed(benchmark::State& state) {
    ScratchFolder folder;
    auto store = platform::PreferenceStore::open(folder.path() / "preferences.sqlite3");
    std::int32_t balance = 0;
    for (auto _ : state)
        store->set_int("", ++balance);
    state.counters["statements"] = benchmark::Counter(static_cast<double>(store->write_count()));
    state.counters["statements_per_write"] = benchmark::Counter(static_cast<double>(store->write_count()) /
                                                                static_cast<double>(state.iterations()));
}
BENCHMARK(preference_write_changed)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
