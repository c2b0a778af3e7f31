#pragma once
// The game's three scenes, registered by name: "Menu" (a placeholder with a camera and a light until
// the menu lands) and the two cities "first" and "secnd", generated from assets/cities/<name>.json.
//
// A city scene holds the generated city, a directional sun and an object named "PlayerStart" at the
// start point. The player, its camera rig and the touch controls come from the populate hook; with no
// hook the scene gets a plain camera looking down the start street, so screenshots show the city.
// A layout that fails to load logs its error (file, field, problem) and leaves the scene with only the
// sun and a camera, so the game keeps running.

#include <functional>

#include "content/city_plan.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace content {

// Called at the end of a city scene's build, inside it (callbacks run when the build ends).
using CityPopulate = std::function<void(platform::Scene& scene, const StartPoint& start)>;

inline constexpr const char* k_city_scene_names[] = {"first", "secnd"};

void build_menu_scene(platform::Scene& scene);
// The game registers every scene from the app's one list (app/built_in_scenes.cpp); these register the
// content scenes alone, for tests and benchmarks.
void register_menu_scene(platform::Engine& engine);
void register_city_scenes(platform::Engine& engine, CityPopulate populate = {});
// Both of the above; also names the project's layers at once, so code run before the first scene load
// already finds them.
void register_scenes(platform::Engine& engine, CityPopulate populate = {});

// Builds the city of `city_name` into `scene` (layers, city, sun, start point, then `populate` or the
// plain camera). False when the layout could not be loaded.
bool build_city_scene(platform::Scene& scene, std::string_view city_name, const CityPopulate& populate);

}  // namespace content
