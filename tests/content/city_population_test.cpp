// Both cities carry the population manager as the game builds them: under the player, with its
// templates, pools, radii and masks, and people on the sidewalk rings a few seconds in.

#include <gtest/gtest.h>

#include <string>

#include "ai/enemy_subscribe.h"
#include "content/city_population.h"
#include "content/city_scenes.h"
#include "platform/core/application.h"
#include "platform/math/rotation.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "player/player_spawn.h"
#include "test_world.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"

namespace {

TEST(CityPopulation, BothCitiesKeepPeopleOnTheirSidewalksFromOnePoolEach) {
    for (const char* city : {"first", "secnd"}) {
        SCOPED_TRACE(city);
        test_support::TestWorld world;
        world.physics();
        platform::NavigationWorld navigation(world.engine());
        platform::set_quality_level(1);
        content::register_scenes(
            world.engine(), [](platform::Scene& scene, const content::StartPoint& start) {
                const player::SpawnedPlayer spawned = player::spawn_player(
                    scene, start.position, platform::quat_from_euler(0.0f, start.yaw, 0.0f));
                if (spawned.player) content::add_city_population(scene, *spawned.player);
            });
        ASSERT_TRUE(world.engine().load_scene_now(city));
        const traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get();
        ASSERT_NE(manager, nullptr);
        const platform::Transform* parent = manager->transform().parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_TRUE(parent->game_object().compare_tag("Player")) << "the scans follow the player";

        world.run_for(4.0f);
        EXPECT_EQ(manager->all_ai_characters_spawned.size(), 10u);
        EXPECT_EQ(manager->all_ai_police_characters_spawned.size(), 6u);
        EXPECT_EQ(manager->all_cars_spawned.size(), 10u);
        const auto& layers = world.engine().layers();
        const platform::LayerMask nodes = layers.mask({"CarPathFwd", "CarPathBwd", "HumanPath"});
        EXPECT_EQ(manager->mask_for_near_human & nodes, 0u);
        EXPECT_EQ(manager->mask_for_near_cars & nodes, 0u);
        EXPECT_EQ(ai::EnemySubscribe::radius_to_destroy_human, 60);
        EXPECT_EQ(traffic::main_car_ai_script::radius_to_destroy_vehicle, 80);

        int walking = 0;
        for (const auto& member : manager->all_ai_characters_spawned) {
            if (!member->active_self()) continue;
            const auto* brain = member->get_component<ai::EnemySubscribe>();
            ASSERT_NE(brain, nullptr);
            ASSERT_NE(brain->path_ref.get(), nullptr);
            EXPECT_EQ(brain->path_ref->child(0)->game_object().layer(), layers.index("HumanPath"));
            ++walking;
        }
        // The out-of-view spawn may lie beyond a backward walker's despawn distance from the camera
        // (the scans measure from the player, the despawn from the camera) and go straight back.
        EXPECT_GE(walking, 1);
        EXPECT_EQ(traffic::AI_Manager::active_members(manager->all_ai_police_characters_spawned), 0)
            << "no police without a wanted level";
    }
}

}  // namespace
