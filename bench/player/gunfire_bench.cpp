// Holding fire with the machine gun for 60 s headless in "player_yard", at a board that counts as a
// car (so every shot leaves a spark as well as the flash's tracer), after 10 s of the same fire to
// let the pools grow. Frames fall into four kinds, and each reports its heap allocations:
//   shot frames (per shot: the per-shot copies are made here),
//   frames that only remove expired per-shot copies (per copy removed),
//   refill frames (a clip taken from the reserve writes the weapon file),
//   every other frame: the goal is 0.
// Also reported: the most per-shot copies alive at once (bounded by their lifetimes) and the pools.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "counting_allocator.h"
#include "headless_game.h"

#include "platform/core/engine.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/storage/data_folder.h"
#include "player/player_tps_controller.h"
#include "player/player_yard_scene.h"
#include "traffic/main_car_ai_script.h"

namespace {

constexpr int k_warm_frames = 600;
constexpr int k_measured_frames = 3600;

struct Yard : bench_support::HeadlessGame {
    Yard() {
        engine.register_scene(player::k_player_yard, player::build_player_yard);
        restart(player::k_player_yard, "0 touch look 0 0\n");  // the action stick held: fire
    }
};

int live_shot_copies(const platform::Scene& scene) {
    int count = 0;
    for (const auto& object : scene.objects()) {
        const bool copy = object->name() == "Tracer" || object->name() == "car_collide_particle";
        count += copy && object->active_in_hierarchy() && !object->is_pending_destroy();
    }
    return count;
}

// The board the yard's player faces becomes a car that never wrecks.
void make_board_a_car(platform::Scene& scene) {
    for (const char* name : {"Target", "Bullseye"}) {
        if (platform::GameObject* board = scene.find(name)) {
            board->set_tag("AI_Cars");
            auto& car = board->add_component<traffic::main_car_ai_script>();
            car.mission_car = true;  // stays where it is placed
            car.Car_health = 1e6f;
        }
    }
}

void take_up_machine_gun(platform::Scene& scene, Player_Tps_Controller& player) {
    for (Guns& g : player.guns)
        if (gun_name(g) == "MachineGun") g.total_bullets = 1000000;
    for (const auto& object : scene.objects()) {
        if (object->name() != "MachineGun") continue;
        if (auto* trigger = object->get_component<platform::SphereCollider>())
            player.on_trigger_enter(*trigger);
    }
}

double ratio(long long a, long long b) {
    return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
}

void gunfire_held_for_60s(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_gunfire_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    for (auto _ : state) {
        state.PauseTiming();
        Yard yard;
        yard.step();
        Player_Tps_Controller& player = *Player_Tps_Controller::tps_controller.get();
        platform::Scene& scene = yard.engine.scene();
        make_board_a_car(scene);
        take_up_machine_gun(scene, player);
        for (int i = 0; i < k_warm_frames; ++i)
            yard.step();
        const std::size_t flashes_before = player.all_muzzle_flash_spawned.size();
        const std::size_t blood_before = player.all_blood_impacts_spawned.size();
        state.ResumeTiming();

        long long shots = 0, shot_allocations = 0;
        long long removals = 0, removal_allocations = 0;
        long long refills = 0, refill_allocations = 0;
        long long other_frames = 0, other_allocations = 0;
        int copies = live_shot_copies(scene);
        int most_copies = copies;
        for (int i = 0; i < k_measured_frames; ++i) {
            const int clip_before = player.bullets_in_clip;
            const int reserve_before = player.total_bullets_selected;
            const long long before = bench_support::allocation_count();
            yard.step();
            const long long made = bench_support::allocation_count() - before;
            state.PauseTiming();
            const int copies_now = live_shot_copies(scene);
            const int fired = std::max(0, clip_before - player.bullets_in_clip);
            if (fired > 0) {
                shots += fired;
                shot_allocations += made;
            } else if (player.total_bullets_selected != reserve_before) {
                ++refills;
                refill_allocations += made;
            } else if (copies_now < copies) {
                removals += copies - copies_now;
                removal_allocations += made;
            } else {
                ++other_frames;
                other_allocations += made;
            }
            copies = copies_now;
            most_copies = std::max(most_copies, copies);
            state.ResumeTiming();
        }
        state.counters["shots"] = static_cast<double>(shots);
        state.counters["allocs_per_shot"] = ratio(shot_allocations, shots);
        state.counters["allocs_per_copy_removed"] = ratio(removal_allocations, removals);
        state.counters["allocs_per_refill"] = ratio(refill_allocations, refills);
        state.counters["other_frames"] = static_cast<double>(other_frames);
        state.counters["allocs_other_frames"] = static_cast<double>(other_allocations);
        state.counters["most_live_shot_copies"] = most_copies;
        state.counters["flash_pool"] = static_cast<double>(player.all_muzzle_flash_spawned.size());
        state.counters["pool_growth_measured"] =
            static_cast<double>(player.all_muzzle_flash_spawned.size() - flashes_before +
                                player.all_blood_impacts_spawned.size() - blood_before);
    }
}

}  // namespace

BENCHMARK(gunfire_held_for_60s)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
