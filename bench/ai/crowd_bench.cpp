// The AI population's frame: N characters walking one block's sidewalk ring (brain tick, locomotion,
// navigation agents, animators and poses, their bodies in the physics step), with a plain main
// camera and no player, so the figure is the characters' share of a frame. 16 and 128 characters, 16
// to a block (6 m of sidewalk ring each: one block, then eight in a row), time and heap allocations (malloc
// level, the physics library's allocator included) per frame; the goals are 0 allocations and 128 at most 8.5
// times 16.
//
// Frames are counted from the scene load: 120 warm frames (start-up, placing, first plans), then a
// fixed 240 measured frames, restarting the scene when a run is used up so every measured frame is
// from the same stretch of walking.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "ai/crowd_yard/crowd_yard_scene.h"
#include "ai/enemy_subscribe.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/storage/data_folder.h"
#include "profiler_control.h"
#include "traffic/ai_manager.h"

namespace {

constexpr int k_warm_frames = 120;
constexpr int k_measured_frames = 240;

struct Crowd : bench_support::HeadlessGame {
    explicit Crowd(int characters) : name("crowd_" + std::to_string(characters)) {
        engine.register_scene(name, [characters](platform::Scene& scene) {
            // Far enough that nobody on the ring goes back to the pool while measured.
            ai::EnemySubscribe::radius_to_destroy_human = 1000;
            traffic::AI_Manager::count = 0;
            ai::CrowdYardOptions options;
            options.characters = characters;
            // 16 characters to a block (6 m of sidewalk ring each), as the city spreads its people.
            options.blocks = std::max(1, characters / 16);
            options.with_player = false;
            ai::build_crowd_yard(scene, options);
        });
    }
    void restart() {
        HeadlessGame::restart(name, "");
        while (frame < k_warm_frames)
            step();
    }
    std::string name;
};

void crowd_frame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_ai_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    Crowd crowd(static_cast<int>(state.range(0)));
    crowd.restart();
    // One whole run first, so every state, clip event and name has been met once.
    while (crowd.frame < k_warm_frames + k_measured_frames)
        crowd.step();
    crowd.restart();

    long long frames = 0;
    long long allocations = 0;
    bench_support::profiler_enable();
    for (auto _ : state) {
        if (crowd.frame >= k_warm_frames + k_measured_frames) {
            state.PauseTiming();
            bench_support::profiler_disable();
            crowd.restart();
            bench_support::profiler_enable();
            state.ResumeTiming();
        }
        const long long before = bench_support::allocation_count();
        crowd.step();
        allocations += bench_support::allocation_count() - before;
        ++frames;
    }
    bench_support::profiler_disable();
    int active = 0;
    for (const auto& object : crowd.engine.scene().objects()) {
        const auto* brain = object->get_component<ai::EnemySubscribe>();
        if (brain && object->active_self()) ++active;
    }
    state.counters["active_characters"] = active;
    // What the physics step has to visit: every body, those in the simulation, every collider.
    state.counters["bodies"] = crowd.physics.body_count();
    state.counters["simulated_bodies"] = crowd.physics.simulated_body_count();
    state.counters["colliders"] = crowd.physics.collider_count();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(1LL, frames));
}

BENCHMARK(crowd_frame)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond)->Iterations(720);

}  // namespace

BENCHMARK_MAIN();
