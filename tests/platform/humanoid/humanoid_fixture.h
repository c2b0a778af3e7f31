/*
 * Sets up a fresh world and its systems for each test and builds characters in it on request. All
 * characters share one controller, parsed from the embedded JSON on first use. A test derives from
 * HumanoidTest, calls character, and then drives or measures the result through the returned
 * pointers and the bone helpers.
 */
#pragma once
// A headless world with animation, physics and the pose system, and a character built on it.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/humanoid/humanoid.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/physics/physics_world.h"
#include "test_world.h"

namespace humanoid_test {

using platform::HumanBone;
using platform::Vec3;

// Locomotion on "Forward" (a 1 s cycle), a 1 s punch with its blow at mid clip, a kick named only by
// its state, a knockdown and a get-up; "Melee_attack" cross-fades into the punch over 0.2 s.
inline constexpr std::string_view k_controller = R"({
  "parameters": [
    {"name": "Forward", "type": "float", "default": 0},
    {"name": "Turn", "type": "float", "default": 0},
    {"name": "OnGround", "type": "bool", "default": true},
    {"name": "Crouch", "type": "bool", "default": false},
    {"name": "has_gun", "type": "bool", "default": false},
    {"name": "Death", "type": "bool", "default": false},
    {"name": "Melee_attack", "type": "bool", "default": false},
    {"name": "Fly", "type": "bool", "default": false}
  ],
  "layers": [{
    "name": "Base", "default_state": "Grounded",
    "states": [
      {"name": "Grounded", "blend": {"parameters": ["Forward"], "loop": true,
        "clips": [{"position": 0, "length": 1}, {"position": 1, "length": 1}]}},
      {"name": "Melee_Combo1_Punch", "clip": {"length": 1, "events": [
        {"name": "Right_Punch_Sound_Effect", "time": 0.3},
        {"name": "RightPunchHitAnim", "time": 0.5}]}},
      {"name": "Kick_Left", "clip": {"length": 1}},
      {"name": "Down_Back_KO", "clip": {"length": 2}},
      {"name": "GetUp_Back", "clip": {"length": 1}},
      {"name": "Sit_Idle_In_Car", "clip": {"length": 2, "loop": true}}
    ],
    "transitions": [
      {"from": "Grounded", "to": "Melee_Combo1_Punch", "duration": 0.2,
       "conditions": [{"parameter": "Melee_attack", "mode": "true"}]}
    ]
  }]
})";

class HumanoidTest : public ::testing::Test {
public:
    static std::shared_ptr<const platform::AnimatorController> controller() {
        // The static local is filled once per process and handed out as shared const data, so
        // later tests skip the parsing. A parse error is therefore reported only in the test that
        // asks first, while later ones receive the same stored result.
        static const auto loaded = [] {
            platform::AnimatorControllerLoad load =
                platform::parse_animator_controller(k_controller, "humanoid.json");
            EXPECT_TRUE(load) << load.error;
            return load.controller;
        }();
        return loaded;
    }

protected:
    // The world must come first: the three systems below take its engine in their constructors,
    // and members are destroyed in reverse order, so the systems go before the engine they were
    // given.
    test_support::TestWorld world;
    platform::AnimationSystem animation{world.engine()};
    platform::PhysicsWorld physics{world.engine()};
    platform::HumanoidPoseSystem poses{world.engine()};

public:
    // Holds plain pointers to things in the fixture's world and owns none of them, so a copy is
    // cheap but must not be used once the object or the world is gone.
    struct Character {
        platform::GameObject* root = nullptr;
        platform::Animator* animator = nullptr;
        platform::Humanoid* humanoid = nullptr;

        // Dereferences the looked-up bone without a check, so ask only for bones the built
        // skeleton has.
        platform::Transform& bone(HumanBone which) const { return *humanoid->bone(which); }
        // Position in the root's frame: +Z forward, +Y up, soles at y = 0.
        Vec3 local(HumanBone which) const {
            // Taking out the root's place and turn lets a test use the same expected numbers
            // wherever the character stands. With an unturned root at (10, 0, 0), a hand at (10,
            // 1, 0.5) reads as (0, 1, 0.5).
            return root->transform().inverse_transform_point(bone(which).position());
        }
    };

protected:
    Character character(const platform::HumanoidBuild& options = {}, Vec3 position = Vec3(0.0f)) {
        Character c;
        c.root = &world.create("character");
        c.root->transform().set_position(position);
        c.animator = &c.root->add_component<platform::Animator>();
        c.animator->set_controller(controller());
        // Comes last, so the root is already in position and its animator has a controller when
        // the humanoid is built on it.
        c.humanoid = &platform::build_humanoid(*c.root, options);
        return c;
    }
};

}  // namespace humanoid_test
