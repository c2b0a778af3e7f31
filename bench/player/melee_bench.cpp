// The scripted fight of "melee_yard" headless: the player holds the action stick bare-handed beside
// the gangster for 3.5 s, lets go while it is down, and holds again for 5 s (15 s in all). One whole
// fight first, so every state, clip event and name has been met once (its heap calls after the first
// 30 frames are reported too, as first_fight_allocations: what a cold pool or cache costs mid-fight);
// then fights are measured.
// Frames fall into three kinds, each with its heap calls (malloc level):
//   blow frames (the gangster's health fell: a blow landed, with its blood, shake and alarm),
//   frames on which a knock-down's slow motion started or ended,
//   every other frame: the goal is 0.
// The first 30 frames after each load (start-ups, pools) are left out. MELEE_BENCH_TRACE=1 prints
// each measured frame that allocates, with its kind.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "counting_allocator.h"
#include "headless_game.h"

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/core/time.h"
#include "platform/math/random.h"
#include "platform/storage/data_folder.h"
#include "player/melee_yard_scene.h"

// Set while a measured frame steps, for a debugger to stop on its heap calls only:
//   gdb -ex 'break malloc if (int)melee_bench_measuring' ...   (the frame is melee_bench_frame + 1)
extern "C" {
volatile int melee_bench_measuring = 0;
volatile int melee_bench_frame = 0;
}

namespace {

constexpr const char* k_fight = R"(0.5s touch look 0 0
4s   lift look
9s   touch look 0 0
14s  lift look
)";
constexpr int k_fight_frames = 15 * 60;
constexpr int k_settle_frames = 30;  // after the load: start-ups, pools, first poses

struct Yard : bench_support::HeadlessGame {
    Yard() { engine.register_scene(player::k_melee_yard, player::build_melee_yard); }
    void restart() {
        platform::random_reseed(7);
        HeadlessGame::restart(player::k_melee_yard, k_fight);
    }
};

void melee_yard_fight(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_melee_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    Yard yard;
    const bool trace = std::getenv("MELEE_BENCH_TRACE") != nullptr;
    long long first_fight_allocations = 0;  // the process's first fight: caches and pools meet it cold
    yard.restart();
    while (yard.frame < k_fight_frames) {
        const long long before = bench_support::allocation_count();
        melee_bench_frame = yard.frame;
        melee_bench_measuring = yard.frame >= k_settle_frames ? 2 : 0;
        yard.step();
        melee_bench_measuring = 0;
        const long long made = bench_support::allocation_count() - before;
        if (yard.frame > k_settle_frames) first_fight_allocations += made;
        if (made && yard.frame > k_settle_frames && trace)
            std::fprintf(stderr, "first fight, frame %d: %lld heap calls\n", yard.frame, made);
    }

    long long blow_frames = 0, blow_allocations = 0;
    long long time_frames = 0, time_allocations = 0;
    long long other_frames = 0, other_allocations = 0;
    long long blows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        yard.restart();
        platform::GameObject* gangster = yard.engine.scene().find("gangster");
        auto* health = gangster ? gangster->get_component<ai::Generic_Health_System>() : nullptr;
        while (yard.frame < k_settle_frames)
            yard.step();
        state.ResumeTiming();
        while (yard.frame < k_fight_frames) {
            const int hp = health ? health->health : 0;
            const float scale = platform::time_scale();
            const long long before = bench_support::allocation_count();
            melee_bench_frame = yard.frame;
            melee_bench_measuring = 1;
            yard.step();
            melee_bench_measuring = 0;
            const long long made = bench_support::allocation_count() - before;
            const char* kind = "other";
            if (health && health->health < hp) {
                kind = "blow";
                ++blow_frames;
                blow_allocations += made;
                ++blows;
            } else if (platform::time_scale() != scale) {
                kind = "slow motion edge";
                ++time_frames;
                time_allocations += made;
            } else {
                ++other_frames;
                other_allocations += made;
            }
            if (made && trace)
                std::fprintf(stderr, "frame %d (%s): %lld heap calls\n", yard.frame, kind, made);
        }
    }
    const auto per = [](long long a, long long n) {
        return n ? static_cast<double>(a) / static_cast<double>(n) : 0.0;
    };
    // Totals over the measured fights as well as the averages: one stray heap call in 4000 frames
    // vanishes in an average but not in a total.
    state.counters["blows_landed"] = static_cast<double>(blows);
    state.counters["allocs_per_blow_frame"] = per(blow_allocations, blow_frames);
    state.counters["allocs_per_slow_motion_edge"] = per(time_allocations, time_frames);
    state.counters["allocs_per_other_frame"] = per(other_allocations, other_frames);
    state.counters["blow_frame_allocations"] = static_cast<double>(blow_allocations);
    state.counters["slow_motion_edge_allocations"] = static_cast<double>(time_allocations);
    state.counters["other_allocations"] = static_cast<double>(other_allocations);
    state.counters["first_fight_allocations"] = static_cast<double>(first_fight_allocations);
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * (k_fight_frames - k_settle_frames));
}

}  // namespace

BENCHMARK(melee_yard_fight)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
