// Ragdolls falling among a walking crowd: 20 characters on one block's sidewalk ring, then at once 4
// of them thrown down as ragdolls while 16 walk on; the frames measured are the 1.5 s of the fall
// (bone bodies simulating, joints, contacts with the sidewalk and the road).
// Arg 0 is the same crowd with the 4 switched off instead: 16 walking and nothing falling, the floor
// the ragdolls add to. Time and heap allocations (malloc level, the physics library's allocator
// included) per frame; the goal is 0 allocations per frame once warm.
//
// The scene loads once and walks 120 frames; each run then throws the same 4 down and measures the
// 90 frames of the fall, then sends them to the pool and out again where they stood (as the
// population manager does), so the figures are those of a warm game. Two runs warm every path first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/crowd_yard/crowd_yard_scene.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/storage/data_folder.h"
#include "traffic/ai_manager.h"

namespace {

constexpr int k_characters = 20;
constexpr int k_fallers = 4;
constexpr int k_warm_frames = 120;
constexpr int k_fall_frames = 90;

struct RagdollCrowd : bench_support::HeadlessGame {
    RagdollCrowd() {
        engine.register_scene("ragdoll_crowd", [](platform::Scene& scene) {
            ai::EnemySubscribe::radius_to_destroy_human = 1000;  // nobody leaves while measured
            traffic::AI_Manager::count = 0;
            ai::CrowdYardOptions options;
            options.characters = k_characters;
            options.with_player = false;
            ai::build_crowd_yard(scene, options);
        });
        HeadlessGame::restart("ragdoll_crowd", "");
        while (frame < k_warm_frames)
            step();
        for (const auto& object : engine.scene().objects()) {
            auto* ragdoll = object->get_component<ai::RagdollHelper>();
            if (ragdoll && object->active_self() && object->get_component<ai::EnemySubscribe>() &&
                static_cast<int>(fallers.size()) < k_fallers)
                fallers.push_back(ragdoll);
        }
    }
    // Throws the four down (or, with no fallers, leaves them switched off), as a car strike does it
    // without the car: brain off, the body thrown and down, its fall's end 3 s away.
    void begin_fall(bool fall) {
        for (ai::RagdollHelper* r : fallers) {
            if (!fall) {
                r->game_object().set_active(false);
                continue;
            }
            r->throw_body(platform::Vec3(0.0f, 2.0f, 3.0f));
            r->struck_by(*r->enemy_collider, 10.0f);
        }
        fall_frame = 0;
    }
    // Back to the pool and out again where they stood, as the population manager places people.
    void end_fall() {
        for (ai::RagdollHelper* r : fallers) {
            r->game_object().set_active(false);
            r->game_object().set_active(true);
        }
    }
    void step_fall() {
        step();
        ++fall_frame;
    }
    std::vector<ai::RagdollHelper*> fallers;
    int fall_frame = 0;
};

void ragdolls_falling(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_ai_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    const bool fall = state.range(0) > 0;
    RagdollCrowd crowd;
    // Two whole falls first: every body, joint and contact has been made once and recycled once.
    for (int run = 0; run < 2; ++run) {
        crowd.begin_fall(fall);
        while (crowd.fall_frame < k_fall_frames)
            crowd.step_fall();
        if (fall) crowd.end_fall();
    }
    crowd.begin_fall(fall);

    long long frames = 0, allocations = 0;
    long long first_frames = 0, first_frame_allocations = 0;
    for (auto _ : state) {
        if (crowd.fall_frame >= k_fall_frames) {
            state.PauseTiming();
            if (fall) crowd.end_fall();
            crowd.begin_fall(fall);
            state.ResumeTiming();
        }
        const bool first = crowd.fall_frame == 0;
        const long long before = bench_support::allocation_count();
        crowd.step_fall();
        const long long made = bench_support::allocation_count() - before;
        if (first) {
            first_frame_allocations += made;
            ++first_frames;
        } else {
            allocations += made;
            ++frames;
        }
    }
    int walking = 0, lying = 0;
    for (const auto& object : crowd.engine.scene().objects()) {
        const auto* ragdoll = object->get_component<ai::RagdollHelper>();
        if (!ragdoll || !object->active_self() || !object->get_component<ai::EnemySubscribe>()) continue;
        ++(ragdoll->ragdolled() ? lying : walking);
    }
    state.counters["walking"] = walking;
    state.counters["ragdolls"] = lying;
    // The frame the bone bodies join the simulation apart from the frames of the fall.
    state.counters["allocs_first_frame"] =
        static_cast<double>(first_frame_allocations) / static_cast<double>(std::max(1LL, first_frames));
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(1LL, frames));
}

// 720 frames: eight runs of the 90-frame fall.
BENCHMARK(ragdolls_falling)->Arg(0)->Arg(k_fallers)->Unit(benchmark::kMicrosecond)->Iterations(720);

}  // namespace

BENCHMARK_MAIN();
