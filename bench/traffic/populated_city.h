#pragma once
// The city scenes as the game builds them (player, weapons on the start street, the population manager
// under the player) on a headless engine, for the population soak and benchmark.

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/city_population.h"
#include "content/city_scenes.h"
#include "headless_game.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/math/rotation.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/storage/data_folder.h"
#include "player/player_spawn.h"
#include "player/weapon_pickups.h"
#include "traffic/ai_manager.h"
#include "traffic/quality_presets.h"

namespace bench_support {

struct PopulatedCity : HeadlessGame {
    explicit PopulatedCity(content::CityPopulationOptions options = {}) {
        // The animator controllers, as the game registers them from the assets at launch.
        for (const char* name : {"animators/ai.json", "animators/player.json"}) {
            const platform::AnimatorControllerLoad load =
                platform::load_animator_controller(platform::asset_path(name).string());
            if (load) platform::register_animator_controller(load.controller);
        }
        content::register_scenes(engine, [options](platform::Scene& scene, const content::StartPoint& start) {
            const player::SpawnedPlayer spawned =
                player::spawn_player(scene, start.position, platform::quat_from_euler(0.0f, start.yaw, 0.0f));
            player::place_weapon_pickups(scene, start.position, start.forward());
            if (spawned.player) content::add_city_population(scene, *spawned.player, options);
        });
    }
};

// A city benchmark's own data folder ("borough_<name>" in the temporary folder) and the quality preset
// `level`; false, with a line naming the benchmark, when the presets did not load.
inline bool set_up_city_bench(const std::string& name, int level) {
    platform::set_data_folder(std::filesystem::temp_directory_path() / ("borough_" + name));
    if (traffic::choose_quality_preset(level)) return true;
    std::fprintf(stderr, "%s: the quality presets did not load\n", name.c_str());
    return false;
}

// Every active member of the manager's three pools.
inline int active_pool_members(const traffic::AI_Manager& manager) {
    return traffic::AI_Manager::active_members(manager.all_cars_spawned) +
           traffic::AI_Manager::active_members(manager.all_ai_characters_spawned) +
           traffic::AI_Manager::active_members(manager.all_ai_police_characters_spawned);
}

// A loop round the start blocks: 15 s each way, forwards, right, backwards, left, for `seconds`.
inline std::string walk_loop_script(int seconds) {
    static const char* const directions[] = {"0 1", "1 0", "0 -1", "-1 0"};
    std::string script;
    for (int t = 0, leg = 0; t < seconds; t += 15, ++leg)
        script += std::to_string(t) + "s touch move " + directions[leg % 4] + "\n";
    script += std::to_string(seconds) + "s lift move\n";
    return script;
}

}  // namespace bench_support
