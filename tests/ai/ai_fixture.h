/*
 * Gives AI tests a running world and characters built in code instead of loaded from prefabs. The
 * AiTest constructor resets the class-wide state, builds floor, mesh, camera and player, and steps
 * once. character() fills in the brain's fields and then steps, because start-up reads them;
 * unless it is a mission enemy or a driver, the character comes back switched off. place() puts
 * such a character on a node of a path made earlier by ring() and switches it on. The statics
 * outlive each world, so they are reset both before and after a test.
 */
#pragma once
// A headless world for AI characters: a 60 x 60 m floor (top at y = 0) with its navigation mesh, a
// main camera, a player object, and helpers that make a character the way a template holds one and
// place it on a waypoint ring as the population manager does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_file/asset_folder.h"
#include "player/pause_functionality.h"
#include "player/player_tps_controller.h"
#include "support/test_world.h"
#include "traffic/ai_manager.h"
#include "traffic/path_maker.h"

namespace ai_test {

using platform::Vec3;

// Serves both as the characters' layer and, shifted to 1 << 9 = 512, as the mask in which a brain
// looks for its neighbours.
inline constexpr int k_enemy_layer = 9;

// Loaded on the first call and shared from then on, so a failed load is reported just once, in
// whichever test asked first; later callers get the same result without a message.
inline std::shared_ptr<const platform::AnimatorController> ai_controller() {
    static const std::shared_ptr<const platform::AnimatorController> controller = [] {
        platform::AnimatorControllerLoad load =
            platform::load_animator_controller(platform::asset_path("animators/ai.json").string());
        EXPECT_TRUE(load) << load.error;
        return load.controller;
    }();
    return controller;
}

// These values are static, so one test's pause or spawn count would otherwise leak into the next.
// Expected figures rest on them: two spawns must read a count of 2, and the despawn limits are
// worked out from 50.
inline void reset_class_wide_state() {
    Pause_functionality::pause = false;
    Player_Tps_Controller::retrieve_now = false;
    traffic::AI_Manager::count = 0;
    ai::EnemySubscribe::radius_to_destroy_human = 50;
}

// Tests fill this by position in braces, so the order of the fields matters. Kind and tag are
// independent: a driver is armed by its tag.
struct CharacterSetup {
    ai::AI_Types kind = ai::AI_Types::Civilian_AI;
    const char* tag = "Enemy_Civilian";
    Vec3 position{0.0f};
    bool mission_enemy = false;  // stays on after start-up (else it waits for placing)
    bool small_gun = false;      // one gun entry of each kind asked for
    bool big_gun = false;
};

class AiTest : public ::testing::Test {
protected:
    AiTest() {
        reset_class_wide_state();
        world.physics();
        world.animation();
        ground = &world.create("Ground");
        // The box is 1 m thick, so its centre at -0.5 puts the top at 0.
        ground->transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
        ground->transform().set_local_scale(Vec3(60.0f, 1.0f, 60.0f));
        ground->add_component<platform::BoxCollider>();
        platform::NavMeshInput input;
        // The mesh comes from these corners and not from the collider above, so the two sizes must
        // be changed together.
        input.add_floor(Vec3(-30.0f, 0.0f, -30.0f), Vec3(30.0f, 0.0f, 30.0f), 0);
        EXPECT_TRUE(nav.build(input));
        camera = &world.create("Camera");
        camera->set_tag("MainCamera");
        camera->transform().set_position(Vec3(0.0f, 2.0f, 0.0f));
        camera->add_component<platform::Camera>();
        player = &world.create("Player");
        player->set_tag("Player");
        player->transform().set_position(Vec3(0.0f, 0.0f, -20.0f));
        world.step();
    }
    ~AiTest() override { reset_class_wide_state(); }

    // A character with every part a template holds, started up (so a pooled one is now switched off).
    ai::EnemySubscribe& character(const CharacterSetup& setup) {
        platform::GameObject& o = world.create(std::string(setup.tag) + "_" + std::to_string(made_++));
        o.set_tag(setup.tag);
        o.set_layer(k_enemy_layer);
        o.transform().set_position(setup.position);
        auto& body = o.add_component<platform::RigidBody>();
        body.set_mass(70.0f);
        auto& capsule = o.add_component<platform::CapsuleCollider>();
        capsule.set_radius(0.3f);
        capsule.set_height(1.8f);
        capsule.set_center(Vec3(0.0f, 0.9f, 0.0f));
        auto& animator = o.add_component<platform::Animator>();
        animator.set_controller(ai_controller());
        auto& agent = o.add_component<platform::NavMeshAgent>();
        agent.radius = 0.3f;
        o.add_component<platform::AudioSource>();
        // Set before the step below, since start-up stores this figure as the health to restore.
        o.add_component<ai::Generic_Health_System>().health = 100;
        auto& brain = o.add_component<ai::EnemySubscribe>();
        brain.types_of_ai = setup.kind;
        brain.mission_enemy = setup.mission_enemy;
        brain.Enemy_Layer = platform::LayerMask{1} << k_enemy_layer;
        // The guns must be in the list before the step, because the role and gun are picked at
        // start-up.
        if (setup.small_gun) brain.ai_shooting.push_back(gun(o, "Pistol_AI", true, false));
        if (setup.big_gun) brain.ai_shooting.push_back(gun(o, "Rifle_AI", false, true));
        world.step();
        return brain;
    }

    // The model's name matters: the brain stores it as the gun animation to run and uses it as an
    // animator bool. The model starts hidden under its holder.
    ai::ShootingAI gun(platform::GameObject& holder, const char* name, bool small, bool big) {
        platform::GameObject& model = world.create(name, &holder.transform());
        model.set_active(false);
        ai::ShootingAI entry;
        entry.Gun_object = &model;
        entry.gun_bullets = 12;
        entry.max_reload = 2;
        entry.gun_damage = 5;
        entry.small_gun = small;
        entry.big_gun = big;
        return entry;
    }

    // A square ring of `n` nodes, `side` metres across, centred on `centre` (counter-clockwise).
    traffic::Path_maker& ring(int n, float side, Vec3 centre = Vec3(0.0f)) {
        platform::GameObject& path = world.create("Ring");
        for (int i = 0; i < n; ++i) {
            platform::GameObject& node = world.create("Node" + std::to_string(i), &path.transform());
            // For n = 4 and side = 20 the nodes fall at (10, 0, 0), (0, 0, 10), (-10, 0, 0) and
            // (0, 0, -10), all 10 m from the centre.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            node.transform().set_position(centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * (side * 0.5f));
        }
        auto& maker = path.add_component<traffic::Path_maker>();
        world.step();
        return maker;
    }

    // What the population manager does: at a node, on its path, switched on.
    void place(ai::EnemySubscribe& brain, traffic::Path_maker& path, int node) {
        platform::GameObject& o = brain.game_object();
        o.transform().set_position(path.node(node)->position());
        brain.path_ref = &path.transform();
        brain.currentnode = node;
        // Comes last, so that the code run on switching on already finds the position, path and
        // node.
        o.set_active(true);
    }

    test_support::TestWorld world;
    // Declared after world, whose engine it needs: it is built later and destroyed earlier.
    platform::NavigationWorld nav{world.engine()};
    platform::GameObject* ground = nullptr;
    platform::GameObject* camera = nullptr;
    platform::GameObject* player = nullptr;
    int made_ = 0;
};

}  // namespace ai_test
