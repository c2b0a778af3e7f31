// Every scene and prefab file shipped under assets/ loads: checked whole, then built and run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_file/scene_file.h"
#include "scene_file_fixture.h"

namespace {

std::vector<std::filesystem::path> json_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// These carry the player's game components, which this engine-only registry cannot know; the
// player's tests load them, with every other shipped prefab, through the game's registry; the pick-up
// yard scene holds the player and is started by the app's run test.
bool carries_game_components(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    for (const char* name : {"player", "camera_rig", "touch_controls", "player_hud", "player_gun_effects",
                             "spawned_player", "pedestrian", "police_man", "army_man", "gangster", "thug",
                             "ai_gun_effects", "pickup_yard", "traffic_car", "police_car"}) {
        if (stem == name) return true;
    }
    return false;
}

TEST(ShippedFiles, EverySceneAndPrefabFileLoads) {
    test_support::TestWorld world;
    world.physics();
    world.animation();
    scene_file_test::name_city_layers(world.engine().layers());
    platform::ComponentRegistry registry;
    platform::register_platform_components(registry);
    platform::SceneFileLoader loader(registry);
    loader.set_known_tags(scene_file_test::city_tags());

    // The characters' controller, so their animators and poses run too.
    const auto ai = platform::load_animator_controller(platform::asset_path("animators/ai.json").string());
    ASSERT_TRUE(ai) << ai.error;
    platform::register_animator_controller(ai.controller);

    const auto prefabs = json_files(platform::asset_path("prefabs"));
    const auto scenes = json_files(platform::asset_path("scenes"));
    EXPECT_FALSE(prefabs.empty()) << "no prefabs under " << platform::asset_folder();
    for (const auto& file : scenes) {
        if (carries_game_components(file)) continue;
        SCOPED_TRACE(file.string());
        EXPECT_EQ(loader.check_file(file), "");
        const auto load = loader.load_file(world.scene(), file);
        EXPECT_TRUE(load) << load.error;
    }
    for (const auto& file : prefabs) {
        if (carries_game_components(file)) continue;
        SCOPED_TRACE(file.string());
        EXPECT_EQ(loader.check_file(file), "");
        const auto load = loader.load_prefab(world.scene(), file.stem().string());
        EXPECT_TRUE(load) << load.error;
    }
    // Rings, effects and props (the characters carry game components; the game's
    // registry loads them in the player and AI prefab tests).
    EXPECT_GT(world.scene().object_count(), 50u);
    world.step(10);  // the built prefabs wake, simulate and animate without faults
    platform::unregister_animator_controller("ai");
}

}  // namespace
