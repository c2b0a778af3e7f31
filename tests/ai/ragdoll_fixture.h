#pragma once
// AI characters with their skeleton and ragdoll, as the character prefabs build them, in the AI test
// world with the project's layers (ragdoll bones pass through characters and the player) and poses.

#include <cmath>
#include <string>

#include "ai/ai_fixture.h"
#include "ai/ragdoll_helper.h"
#include "content/project_settings.h"
#include "platform/humanoid/humanoid.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/math/vector.h"
#include "traffic/main_car_ai_script.h"

namespace ai_test {

class RagdollTest : public AiTest {
protected:
    RagdollTest() {
        content::apply_project_settings(world.engine());
        ground->set_layer(content::project_layer("Scenery"));
    }

    // A character with skeleton, ragdoll and every component a template holds, switched on (a mission
    // character, so start-up leaves it on).
    ai::RagdollHelper& ragdoll_character(const CharacterSetup& setup, int health = 100) {
        platform::GameObject& o = world.create(std::string(setup.tag) + "_" + std::to_string(made_++));
        o.set_tag(setup.tag);
        o.set_layer(content::project_layer("Enemy"));
        o.transform().set_position(setup.position);
        platform::HumanoidBuild build;
        build.ragdoll = true;
        platform::build_humanoid(o, build);
        auto& body = o.add_component<platform::RigidBody>();
        body.set_mass(70.0f);
        auto& capsule = o.add_component<platform::CapsuleCollider>();
        capsule.set_radius(0.3f);
        capsule.set_height(1.8f);
        capsule.set_center(Vec3(0.0f, 0.9f, 0.0f));
        o.add_component<platform::Animator>().set_controller(ai_controller());
        o.add_component<platform::NavMeshAgent>().radius = 0.3f;
        o.add_component<platform::AudioSource>();
        o.add_component<ai::Generic_Health_System>().health = health;
        auto& brain = o.add_component<ai::EnemySubscribe>();
        brain.types_of_ai = setup.kind;
        brain.mission_enemy = true;
        brain.how_much_it_can_pay = 40;
        auto& ragdoll = o.add_component<ai::RagdollHelper>();
        world.step();
        return ragdoll;
    }

    platform::Transform& bone(ai::RagdollHelper& r, platform::HumanBone b) {
        return *r.get_component<platform::Humanoid>()->bone(b);
    }

    float fastest_bone(ai::RagdollHelper& r) {
        float fastest = 0.0f;
        for (const auto& body : r.components)
            fastest = std::max(fastest, platform::length(body->velocity()));
        return fastest;
    }

    float lowest_bone(ai::RagdollHelper& r) {
        float lowest = 1e9f;
        for (const auto& body : r.components)
            lowest = std::min(lowest, body->transform().position().y);
        return lowest;
    }

    // A car body of `speed` m/s: tagged "AI_Cars", two levels below the car's script as city cars are.
    platform::Collider& car(Vec3 at, platform::GameObject** script_object = nullptr) {
        platform::GameObject& car_root = world.create("Car_" + std::to_string(made_++));
        car_root.transform().set_position(at);
        car_root.add_component<traffic::main_car_ai_script>().mission_car = true;  // stays where placed
        platform::GameObject& frame = world.create("Frame", &car_root.transform());
        platform::GameObject& shell = world.create("Body", &frame.transform());
        shell.set_tag("AI_Cars");
        auto& body = shell.add_component<platform::RigidBody>();
        body.set_mass(1200.0f);
        body.set_is_kinematic(true);
        auto& box = shell.add_component<platform::BoxCollider>();
        box.set_size(Vec3(1.8f, 1.4f, 4.2f));
        if (script_object) *script_object = &car_root;
        return box;
    }

    platform::HumanoidPoseSystem poses{world.engine()};
};

}  // namespace ai_test
