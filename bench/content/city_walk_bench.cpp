// The player walking and running through "first" as a headless run does it (forward 3 s, then run
// 3 s, from the city's start point), and standing idle there: time per frame, heap calls in the steady
// frames (every frame but the first 30 after the load; malloc level, Bullet's allocator included),
// whose goal is 0, and the physics step's cost split into this layer's share and Bullet's own
// stepSimulation inside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "content/city_scenes.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/math/rotation.h"
#include "platform/storage/data_folder.h"
#include "player/player_spawn.h"

namespace {

constexpr const char* k_walk_then_run = R"(0 touch move 0 1
3s press Run
6s release Run
6s lift move
)";
constexpr int k_run_frames = 360;
constexpr int k_warm_frames = 30;

struct CityRun : bench_support::HeadlessGame {
    CityRun() {
        content::register_scenes(engine, [](platform::Scene& scene, const content::StartPoint& start) {
            player::spawn_player(scene, start.position, platform::quat_from_euler(0.0f, start.yaw, 0.0f));
        });
    }
    void restart() { HeadlessGame::restart("first", script_); }
    const char* script_ = k_walk_then_run;
};

void run_city(benchmark::State& state, const char* script) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_city_walk_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    CityRun run;
    run.script_ = script;
    run.restart();
    while (run.frame < k_run_frames)
        run.step();  // one whole run first, so every state and name has been met once

    long long steady_frames = 0, steady_allocations = 0;
    const platform::PhysicsWorld::StepTiming timing_before = run.physics.step_timing();
    const long long steps_before = run.physics.step_count();
    for (auto _ : state) {
        if (run.frame >= k_run_frames) {
            state.PauseTiming();
            run.restart();
            while (run.frame < k_warm_frames)
                run.step();
            state.ResumeTiming();
        }
        const long long before = bench_support::allocation_count();
        run.step();
        steady_allocations += bench_support::allocation_count() - before;
        ++steady_frames;
    }
    state.counters["allocs_per_frame"] =
        steady_frames ? static_cast<double>(steady_allocations) / static_cast<double>(steady_frames) : 0.0;
    state.counters["steady_allocations"] = static_cast<double>(steady_allocations);
    // Includes the steps of the warm-up frames after each restart, which are few.
    const platform::PhysicsWorld::StepTiming& timing = run.physics.step_timing();
    const double steps = static_cast<double>(std::max(1LL, run.physics.step_count() - steps_before));
    const double simulation = timing.simulation_seconds - timing_before.simulation_seconds;
    const double whole_step = timing.step_seconds - timing_before.step_seconds;
    state.counters["bullet_us_per_step"] = simulation * 1e6 / steps;
    state.counters["layer_us_per_step"] = (whole_step - simulation) * 1e6 / steps;
}

void first_city_walk_then_run(benchmark::State& state) {
    run_city(state, k_walk_then_run);
}

void first_city_idle(benchmark::State& state) {
    run_city(state, "");
}

}  // namespace

BENCHMARK(first_city_walk_then_run)->Unit(benchmark::kMicrosecond)->Iterations(990);
BENCHMARK(first_city_idle)->Unit(benchmark::kMicrosecond)->Iterations(990);

BENCHMARK_MAIN();
