/*
 * Hands the engine one list of scene names with their builders, after applying the project
 * settings. The city entries are small lambdas, because build_city_scene also needs a layout name
 * and a function that populates the street. Both plain cities share one such function, while the
 * wanted city reuses the "first" layout with a function that builds on the shared one.
 */
#include "app/built_in_scenes.h"

#include "ai/crowd_yard/crowd_yard_scene.h"
#include "ai/gunfire_range/gunfire_range_scene.h"
#include "app/demo_scene.h"
#include "app/ui_demo_scene.h"
#include "app/wanted_city_scene.h"
#include "arcade_car/arcade_scene.h"
#include "content/city_population.h"
#include "content/city_scenes.h"
#include "content/project_settings.h"
#include "platform/math/rotation.h"
#include "player/car_yard_scene.h"
#include "player/melee_yard_scene.h"
#include "player/player_spawn.h"
#include "player/player_yard_scene.h"
#include "player/weapon_pickups.h"

namespace app {
namespace {

// The city scenes put the player, its camera rig, the touch controls and the start street's weapons
// at their start point, and the population manager under the player.
player::SpawnedPlayer populate_city(platform::Scene& scene, const content::StartPoint& start) {
    const player::SpawnedPlayer spawned =
        player::spawn_player(scene, start.position, platform::quat_from_euler(0.0f, start.yaw, 0.0f));
    player::place_weapon_pickups(scene, start.position, start.forward());
    // The population takes the player by reference, so it is added only when spawning gave one;
    // otherwise the city keeps its weapons but gets no population manager.
    if (spawned.player) content::add_city_population(scene, *spawned.player, {.hud = spawned.hud});
    return spawned;
}

// The shared setup must run first, because the button is attached to the touch controls it
// returns; without touch controls the scene simply has no button.
void populate_wanted_city(platform::Scene& scene, const content::StartPoint& start) {
    const player::SpawnedPlayer spawned = populate_city(scene, start);
    if (spawned.touch_controls) add_offence_button(*spawned.touch_controls);
}

// The name is a borrowed pointer, so it has to be a literal or a constant that outlives the list.
struct BuiltInScene {
    const char* name;
    platform::SceneBuilder build;
};

}  // namespace

void register_built_in_scenes(platform::Engine& engine) {
    content::apply_project_settings(engine);
    // These names are what start-up looks for: "Menu" is preferred as the default scene, and
    // "core_demo" is the last resort, so renaming either changes where the game starts.
    const BuiltInScene scenes[] = {
        {"Menu", content::build_menu_scene},
        {"first", [](platform::Scene& s) { content::build_city_scene(s, "first", populate_city); }},
        {"secnd", [](platform::Scene& s) { content::build_city_scene(s, "secnd", populate_city); }},
        {k_wanted_city_scene,
         [](platform::Scene& s) { content::build_city_scene(s, "first", populate_wanted_city); }},
        {arcade_car::k_arcade_scene_name, arcade_car::build_arcade_scene},
        {player::k_player_yard, player::build_player_yard},
        {player::k_melee_yard, player::build_melee_yard},
        {player::k_car_yard, player::build_car_yard},
        {ai::k_crowd_yard, ai::build_crowd_yard_scene},
        {ai::k_crowd_yard_alarm, ai::build_crowd_yard_alarm_scene},
        {ai::k_gunfire_range, ai::build_gunfire_range_scene},
        {ai::k_ragdoll_yard, ai::build_ragdoll_yard_scene},
        {k_core_demo_scene, build_demo_scene},
        {k_ui_demo_scene, build_ui_demo_scene},
    };
    for (const BuiltInScene& scene : scenes)
        engine.register_scene(scene.name, scene.build);
}

}  // namespace app
