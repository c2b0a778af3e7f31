// Sustained AI gunfire at the player: four officers and two army men on an arc 15 m in front of the
// player in the gunfire range, their reloads made endless so they keep shooting (reload pauses
// included) for the whole run, the player given health enough never to fall. The whole frame is
// measured: brains, shots, muzzle effects and flashes, bullet visuals, blood, the player.
//
// First 60 s of game time of fire (3600 frames) warm the pools; the counters report, over those
// 60 s and the measured frames after them, the most bullet visuals alive at once, how many bullet
// visual objects exist in all, the shots fired (shot sounds heard), the damage to the player and the frames
// in which it was hurt. Then each measured frame's time and heap allocations (malloc level, the physics
// library's allocator included); the goal is 0 allocations per frame once the pools are warm. Each run is
// seeded (1, 7, 42): the game's generator and the clock its gun picks reseed from.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ai/ai_towards_target.h"
#include "ai/enemy_subscribe.h"
#include "ai/gunfire_range/gunfire_range_scene.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/math/random.h"
#include "platform/storage/data_folder.h"
#include "player/player_tps_controller.h"

namespace {

constexpr int k_warm_frames = 3600;  // 60 s of fire
constexpr const char* k_scene = "gunfire_bench_range";

// The millisecond reseeds (each gun pick) read this instead of the real clock, so a run repeats.
struct FixedWallClock final : platform::WallClock {
    int ms = 0;
    int millisecond() const override { return ms; }
};

// Seeds the game's generator and its clock from `seed`, as a run started with that seed would.
void seed_run(FixedWallClock& clock, std::uint32_t seed) {
    platform::random_reseed(seed);
    clock.ms = static_cast<int>(seed % 1000);
    platform::set_wall_clock(&clock);
}

struct Range : bench_support::HeadlessGame {
    Range() {
        engine.register_scene(k_scene, [](platform::Scene& scene) {
            ai::GunfireRangeOptions options;
            options.officers = 4;
            options.army_men = 2;
            options.player_health = 1.0e6f;  // small enough that a 2-point hit still shows in a float
            ai::build_gunfire_range(scene, options);
        });
        HeadlessGame::restart(k_scene, "");
        for (const auto& object : engine.scene().objects()) {
            if (auto* brain = object->get_component<ai::EnemySubscribe>()) shooters.push_back(brain);
        }
    }

    // One frame; returns its heap allocations. Around it, outside the count, the shots (the shot
    // sounds the recording audio backend heard), the hits on the player (its health) and the live
    // bullet visuals are tallied.
    long long fire_frame() {
        for (ai::EnemySubscribe* brain : shooters)
            brain->selected_max_reload = std::max(brain->selected_max_reload, 1000);
        auto* audio = dynamic_cast<platform::RecordingAudioBackend*>(&platform::audio_backend());
        if (audio) audio->clear();
        const float health_before = player_health();
        const long long before = bench_support::allocation_count();
        step();
        const long long allocations = bench_support::allocation_count() - before;
        if (audio) shots += audio->play_count("ai_pistol_shot") + audio->play_count("ai_rifle_shot");
        if (player_health() < health_before) {
            damage += health_before - player_health();
            ++frames_with_hits;
        }
        int live = 0;
        for (const auto& object : engine.scene().objects()) {
            if (object->active_in_hierarchy() && object->get_component<ai::AI_towards_target>()) ++live;
        }
        most_live_bullets = std::max(most_live_bullets, live);
        return allocations;
    }
    float player_health() const {
        const Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
        return player ? player->player_health : 0.0f;
    }
    int bullet_objects() {
        int n = 0;
        for (const auto& object : engine.scene().objects())
            n += object->get_component<ai::AI_towards_target>() ? 1 : 0;
        return n;
    }

    std::vector<ai::EnemySubscribe*> shooters;
    long long shots = 0;
    long long frames_with_hits = 0;
    double damage = 0.0;
    int most_live_bullets = 0;
};

void sustained_ai_fire_frame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_gunfire_bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    FixedWallClock clock;
    seed_run(clock, static_cast<std::uint32_t>(state.range(0)));
    Range range;
    while (range.frame < k_warm_frames)
        range.fire_frame();
    const int live_after_warm_up = range.most_live_bullets;
    const int objects_after_warm_up = range.bullet_objects();
    const long long warm_shots = range.shots;

    long long frames = 0;
    long long allocations = 0;
    for (auto _ : state) {
        allocations += range.fire_frame();
        ++frames;
    }
    state.counters["shooters"] = static_cast<double>(range.shooters.size());
    state.counters["shots_in_warm_up"] = static_cast<double>(warm_shots);
    state.counters["shots_total"] = static_cast<double>(range.shots);
    state.counters["player_damage_total"] = range.damage;
    state.counters["frames_with_hits"] = static_cast<double>(range.frames_with_hits);
    state.counters["live_bullets_max_warm_up"] = live_after_warm_up;
    state.counters["live_bullets_max_total"] = range.most_live_bullets;
    state.counters["bullet_objects_after_warm_up"] = objects_after_warm_up;
    state.counters["bullet_objects_total"] = range.bullet_objects();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(1LL, frames));
    state.counters["allocs_total"] = static_cast<double>(allocations);
    platform::set_wall_clock(nullptr);
}

// The whole cycle of one officer set on the player from 15 m in the gunfire range as shipped (the
// player at 250 health steps behind the wall at 14 s and out again at 22 s, then runs off at 28 s), 80 s of
// game time in one iteration: what its sounds tell about its shots, hits, near misses, reloads and blows, and
// the health left.
constexpr const char* k_cover_script = R"(14s touch move -1 0
+2s lift move
+6s touch move 1 0
+2s lift move
28s touch move 0 -1
+0s press Run
+3s release Run
+0s lift move
)";

void one_officer_cycle(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_gunfire_cycle";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    FixedWallClock clock;
    seed_run(clock, 7);
    bench_support::HeadlessGame game;
    game.engine.register_scene(ai::k_gunfire_range, ai::build_gunfire_range_scene);
    auto* audio = dynamic_cast<platform::RecordingAudioBackend*>(&platform::audio_backend());
    std::map<std::string, long long> heard;
    double health_at_40s = 0.0;
    for (auto _ : state) {
        game.restart(ai::k_gunfire_range, k_cover_script);
        heard.clear();
        while (game.frame < 80 * 60) {
            if (audio) audio->clear();
            game.step();
            if (audio) {
                for (const platform::AudioRecord& record : audio->records())
                    if (record.kind == platform::AudioRecord::Kind::one_shot)
                        ++heard[std::string(record.clip)];
            }
            if (game.frame == 40 * 60) {
                if (const Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get())
                    health_at_40s = player->player_health;
            }
        }
    }
    platform::set_wall_clock(nullptr);
    const Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
    state.counters["health_start"] = 250.0;
    state.counters["health_at_40s"] = health_at_40s;
    state.counters["health_at_80s"] = player ? player->player_health : 0.0;
    state.counters["shots"] = static_cast<double>(heard["ai_pistol_shot"]);
    state.counters["hits_on_player"] = static_cast<double>(heard["ai_blood_hit"]);
    state.counters["near_misses"] = static_cast<double>(heard["ai_bullet_whizz"]);
    state.counters["shots_stopped_short"] =
        static_cast<double>(heard["ai_pistol_shot"] - heard["ai_blood_hit"] - heard["ai_bullet_whizz"]);
    state.counters["reload_sounds"] = static_cast<double>(heard["ai_pistol_reload"]);
    state.counters["blows_landed"] =
        static_cast<double>(heard["ai_punch_hit_left"] + heard["ai_punch_hit_right"] +
                            heard["ai_kick_hit_left"] + heard["ai_kick_hit_right"]);
}

BENCHMARK(sustained_ai_fire_frame)->Arg(1)->Arg(7)->Arg(42)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(one_officer_cycle)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
