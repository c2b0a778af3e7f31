// A headless run in "player_yard" with the whole player (locomotion, rig, wall-clip guard, touch
// controls, HUD): hold forward for 3 s, then run for 3 s, as the input script drives it. Reports the
// time per frame and the heap allocations of the steady frames (every frame but the first 30 after
// the scene loads), whose goal is 0.

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "headless_game.h"

#include "platform/storage/data_folder.h"
#include "player/player_tps_controller.h"
#include "player/player_yard_scene.h"

#include <filesystem>

namespace {

constexpr const char* k_walk_then_run = R"(0 touch move 0 1
3s press Run
6s release Run
6s lift move
)";
constexpr int k_run_frames = 360;
constexpr int k_warm_frames = 30;

struct Yard : bench_support::HeadlessGame {
    Yard() { engine.register_scene(player::k_player_yard, player::build_player_yard); }
    void restart() { HeadlessGame::restart(player::k_player_yard, k_walk_then_run); }
};

void player_yard_walk_then_run(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_player_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    Yard yard;
    // One whole run first, so every state, clip event and name has been met once.
    yard.restart();
    while (yard.frame < k_run_frames)
        yard.step();

    long long steady_frames = 0;
    long long steady_allocations = 0;
    float stamina = 0.0f;
    for (auto _ : state) {
        if (yard.frame >= k_run_frames) {
            state.PauseTiming();
            if (const auto* player = Player_Tps_Controller::tps_controller.get())
                stamina = player->player_stamina;
            yard.restart();
            while (yard.frame < k_warm_frames)
                yard.step();
            state.ResumeTiming();
        }
        const long long before = bench_support::allocation_count();
        yard.step();
        steady_allocations += bench_support::allocation_count() - before;
        ++steady_frames;
    }
    state.counters["steady_frames"] = static_cast<double>(steady_frames);
    state.counters["allocs_per_frame"] =
        steady_frames ? static_cast<double>(steady_allocations) / static_cast<double>(steady_frames) : 0.0;
    state.counters["steady_allocations"] = static_cast<double>(steady_allocations);
    state.counters["stamina_after_run"] = stamina;
}

}  // namespace

BENCHMARK(player_yard_walk_then_run)->Unit(benchmark::kMicrosecond)->Iterations(3300);

BENCHMARK_MAIN();
