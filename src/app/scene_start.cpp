#include "app/scene_start.h"

#include <filesystem>
#include <map>

#include "ai/ai_components.h"
#include "missions/mission_components.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "player/player_animator.h"
#include "player/player_components.h"
#include "player/player_guns_content.h"
#include "player/player_spawn.h"
#include "scene_utils/lightflicker.h"
#include "scene_utils/wait_and_off.h"

namespace app {
namespace {

bool ends_with_json(std::string_view name) {
    constexpr std::string_view k_suffix = ".json";
    return name.size() > k_suffix.size() && name.substr(name.size() - k_suffix.size()) == k_suffix;
}

// What scene files may name: the engine's components, the player's, the AI characters', the
// missions' and the scene utilities'.
const platform::ComponentRegistry& scene_file_components() {
    static const platform::ComponentRegistry registry = [] {
        platform::ComponentRegistry r;
        platform::register_platform_components(r);
        player::register_player_components(r);
        missions::register_mission_components(r);
        ai::register_ai_components(r);
        r.add<scene_utils::wait_and_off>();
        r.add<scene_utils::Lightflicker>();
        return r;
    }();
    return registry;
}

// What the player's prefabs name must exist before they are read (as the cities' spawn does).
void prepare_player_prefabs() {
    player::player_layer();
    player::player_animator_controller();
    player::crosshair_animator_controller();
}

// A top-level instance of the spawned player's prefab is set up as the cities set up the player: its
// pieces lifted to the top at the instance's position and heading, its guns equipped.
void place_players(platform::Scene& scene, const platform::SceneFileLoad& load) {
    for (platform::GameObject* root : load.roots) {
        platform::Transform& t = root->transform();
        if (!t.find("FreeLookCameraRig") || !t.find("Player")) continue;
        player::place_spawned_player(scene, *root, t.position(), t.rotation());
    }
}

std::string known_scenes(const platform::Engine& engine) {
    std::string out;
    for (const std::string& name : engine.scene_names())
        out += (out.empty() ? "" : ", ") + name;
    return out + ", or a scene file PATH.json";
}

void load_scene_file(platform::Scene& scene, const std::string& path) {
    prepare_player_prefabs();
    scene.begin_build();
    platform::SceneFileLoader loader(scene_file_components());
    const platform::SceneFileLoad load = loader.load_file(scene, path);
    // Started runs check the file first; only a file changed since then (or a later switch to a
    // broken file) fails here, and leaves the scene empty.
    if (!load) {
        platform::log_warning("scene file: " + load.error);
    } else {
        place_players(scene, load);
    }
    scene.end_build();
}

std::string check_scene_file(const std::string& path) {
    prepare_player_prefabs();
    platform::SceneFileLoader checker(scene_file_components());
    return checker.check_file(path);
}

}  // namespace

bool register_scene_file(platform::Engine& engine, const std::string& path, std::string& error) {
    error = check_scene_file(path);
    if (!error.empty()) return false;
    engine.register_scene(path, [path](platform::Scene& scene) { load_scene_file(scene, path); });
    return true;
}

SceneFiles register_scene_files(platform::Engine& engine) {
    SceneFiles files;
    std::error_code error;
    const std::filesystem::path folder = platform::asset_path("scenes");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        if (engine.has_scene(name)) continue;
        const std::string path = entry.path().string();
        engine.register_scene(name, [path](platform::Scene& scene) { load_scene_file(scene, path); });
        files[name] = path;
    }
    return files;
}

std::optional<std::string> start_scene(platform::Engine& engine, const SceneFiles& files,
                                       const std::string& requested, bool given, const std::string& fallback,
                                       std::string& error) {
    if (!given) return fallback;
    if (requested.empty()) {
        error = "--scene needs a name; scenes: " + known_scenes(engine);
        return std::nullopt;
    }
    if (ends_with_json(requested)) {
        if (!register_scene_file(engine, requested, error)) return std::nullopt;
        return requested;
    }
    if (!engine.has_scene(requested)) {
        error = "no scene named '" + requested + "'; scenes: " + known_scenes(engine);
        return std::nullopt;
    }
    if (const auto file = files.find(requested); file != files.end()) {
        error = check_scene_file(file->second);
        if (!error.empty()) return std::nullopt;
    }
    return requested;
}

}  // namespace app
