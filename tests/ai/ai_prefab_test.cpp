// The five character prefabs as the brain needs them: kind matching tag, guns as the kinds require,
// gun models named like their animator bools, striking points on the bones.

#include <gtest/gtest.h>

#include "ai/ai_components.h"
#include "ai/ai_fixture.h"
#include "ai/hit_reaction_end_behavior.h"
#include "ai/ragdoll_helper.h"
#include "platform/animation/controller_registry.h"
#include "platform/humanoid/humanoid.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"

namespace {

using ai::AI_Types;

class AiPrefabTest : public ai_test::AiTest {};

// Loads each prefab through the real loader and checks it twice: the fields as stored in the file,
// then, after one step, what start-up made of them. A mismatch of kind, tag or gun would otherwise
// show only as odd behaviour in play.
TEST_F(AiPrefabTest, EachCharacterPrefabHoldsABrainFitForItsKind) {
    // Named before the loading, so that the prefabs' "Enemy" layer comes out as number 9, which is
    // checked below.
    world.engine().layers().set_name(ai_test::k_enemy_layer, "Enemy");
    // Registered before the loading so that the prefabs' animators can find it by name. The
    // registry is not part of the world, which is why the test takes the controller out again at
    // its end.
    platform::register_animator_controller(ai_test::ai_controller());
    platform::ComponentRegistry registry;
    platform::register_platform_components(registry);
    ai::register_ai_components(registry);
    platform::SceneFileLoader loader(registry);
    struct Case {
        const char* prefab;
        const char* tag;
        AI_Types kind;
        // The least a kind must carry; a gun beyond that is no failure.
        bool needs_small, needs_big;
    };
    // The gangster and the thug share a tag, so only the kind and the required gun tell them
    // apart.
    const Case cases[] = {
        {"pedestrian", "Enemy_Civilian", AI_Types::Civilian_AI, false, false},
        {"police_man", "Enemy_Police", AI_Types::Police_AI, true, false},
        {"army_man", "Enemy_Army", AI_Types::Army_AI, false, true},
        {"gangster", "Enemy_Gangster", AI_Types::Gangster_AI, true, false},
        {"thug", "Enemy_Gangster", AI_Types::Thugs_AI, false, true},
    };
    const platform::AnimatorController& controller = *ai_test::ai_controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        const platform::SceneFileLoad load = loader.load_prefab(world.scene(), c.prefab);
        ASSERT_TRUE(load) << load.error;
        platform::GameObject& root = *load.roots.front();
        EXPECT_EQ(root.tag(), c.tag);
        EXPECT_EQ(root.layer(), ai_test::k_enemy_layer);
        auto* brain = root.get_component<ai::EnemySubscribe>();
        ASSERT_NE(brain, nullptr);
        ASSERT_NE(root.get_component<ai::Generic_Health_System>(), nullptr);
        EXPECT_EQ(brain->types_of_ai, c.kind);
        // Tests one bit, so the mask may hold further layers.
        EXPECT_TRUE(brain->Enemy_Layer & (platform::LayerMask{1} << ai_test::k_enemy_layer));
        bool small = false, big = false;
        for (const ai::ShootingAI& gun : brain->ai_shooting) {
            small |= gun.small_gun;
            big |= gun.big_gun;
            ASSERT_NE(gun.Gun_object.get(), nullptr);
            EXPECT_FALSE(gun.Gun_object->active_self());
            // A missing parameter gives a negative index. The brain drives the bool named after
            // the model, so renaming a gun model without its parameter would leave the aiming pose
            // unplayed.
            EXPECT_GE(controller.find_parameter(gun.Gun_object->name()), 0) << gun.Gun_object->name();
            EXPECT_NE(gun.muzzle_effect_place.get(), nullptr);
            EXPECT_GT(gun.gun_bullets, 0);
        }
        // Reads as "if a small gun is needed, one was found"; the pedestrian, which needs none,
        // passes either way.
        EXPECT_TRUE(small || !c.needs_small);
        EXPECT_TRUE(big || !c.needs_big);
        const auto* humanoid = root.get_component<platform::Humanoid>();
        ASSERT_NE(humanoid, nullptr);
        // Compares pointers, so the striking point must be the very bone of this skeleton and not
        // another object of the same name.
        EXPECT_EQ(brain->Left_hand.get(), humanoid->bone(platform::HumanBone::left_hand));
        EXPECT_EQ(brain->Right_foot.get(), humanoid->bone(platform::HumanBone::right_foot));
        EXPECT_FALSE(brain->walksound_1.empty());
        // The ragdoll: bone bodies, limb colliders and joints on "RagdollLayer", under the skeleton.
        const auto* ragdoll = root.get_component<ai::RagdollHelper>();
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_FALSE(ragdoll->human_collide_car.empty());
        const platform::GameObject& hips = humanoid->bone(platform::HumanBone::hips)->game_object();
        EXPECT_NE(hips.get_component<platform::RigidBody>(), nullptr);
        EXPECT_EQ(world.engine().layers().name(hips.layer()), "RagdollLayer");
        // Runs start-up, which pools the character since none of the prefabs is expected to be a
        // mission enemy. The checks on the stored fields therefore stand above it.
        world.step();
        // Started up and waiting in the pool, its spine found for the gunfire.
        EXPECT_FALSE(root.active_self());
        EXPECT_TRUE(brain->start_method_has_passed);
        EXPECT_EQ(brain->enemy_spine.get(), humanoid->bone(platform::HumanBone::spine));
    }
    platform::unregister_animator_controller("ai");
}

}  // namespace

namespace {

// The code asks for parameters and states by text, so a name missing from the controller file
// would otherwise come to light only when that animation was due.
TEST(AiAnimatorController, HoldsEveryParameterAndStateTheCharactersUse) {
    const auto controller = ai_test::ai_controller();
    ASSERT_NE(controller, nullptr);
    for (const char* name :
         {"Forward",        "Turn",         "Jump",         "JumpLeg",        "OnGround",
          "Melee_attack",   "Melee_Combo1", "Melee_Combo2", "Melee_Combo3",   "Melee_Combo4",
          "has_short_guns", "has_big_guns", "Reloading",    "Have_Bullets",   "Sit_Idle_In_Car",
          "out_car",        "hit_impact",   "Death",        "GetUpFromBelly", "GetUpFromBack",
          "Health",         "small_gun",    "big_gun"}) {
        EXPECT_GE(controller->find_parameter(name), 0) << name;
    }
    const platform::AnimatorLayerDef& base = controller->layers.front();
    // The names are compared as spelled, "Hit_Hight" included, so a respelling has to be made in
    // the controller file and in the code together. Only the base layer is searched.
    for (const char* name : {"Grounded",
                             "Down_Back_KO",
                             "Hit_Front_Weak",
                             "Hit_High_Front_Right_Medium",
                             "Hit_Hight_Left_Weak",
                             "Hit_Front_Medium",
                             "Hit_Front_MidFront_Medium",
                             "Hit_Hight_Right_Weak",
                             "Hit_MidLeft_Weak",
                             "Hit_MidLeft_Stagger",
                             "Hit_HighUpper_Weak",
                             "Hit_Mid_Kick_Right_Weak",
                             "Low_KO_Right",
                             "Back_Force_KO",
                             "UpperKO_Flip",
                             "Sit_Idle_In_Car",
                             "Melee_Combo1",
                             "Melee_Combo2",
                             "Melee_Combo3",
                             "Melee_Combo4",
                             "Get_Up_Back",
                             "Get_Up_Belly"}) {
        EXPECT_GE(base.find_state(name), 0) << name;
    }
}

class AiAnimatorTest : public ai_test::AiTest {};

TEST_F(AiAnimatorTest, ASurvivedGunshotPlaysOneReactionAndLetsGoOfTheBool) {
    // Registration has to come before the rebinding below, because the shared controller may
    // already have been bound without the behaviour.
    ai::register_hit_reaction_end_behavior();
    ai::EnemySubscribe& b = character({AI_Types::Civilian_AI, "Enemy_Civilian", platform::Vec3(0.0f), true});
    // Rebound so the state behaviours registered above are attached.
    b.m_Animator->set_controller(ai_test::ai_controller());
    world.step();
    // Two steps are enough to enter the reaction and 0.8 s to leave it. The bool must be off by
    // then, or the same hit would start the reaction again.
    b.m_Animator->set_bool("hit_impact", true);
    world.step(2);
    EXPECT_TRUE(b.m_Animator->current_state(0).is_name("Hit_Front_Weak"));
    world.run_for(0.8f);
    EXPECT_TRUE(b.m_Animator->current_state(0).is_name("Grounded"));
    EXPECT_FALSE(b.m_Animator->get_bool("hit_impact"));
}

}  // namespace

namespace {

class AiPoseTest : public ai_test::AiTest {
protected:
    // Created after the base class has made the world, whose engine it poses the skeletons for;
    // without it the bones would not follow the animation.
    platform::HumanoidPoseSystem poses{world.engine()};
};

TEST_F(AiPoseTest, AShooterAimsItsPistolAndBringsItDownToReload) {
    world.engine().layers().set_name(ai_test::k_enemy_layer, "Enemy");
    platform::register_animator_controller(ai_test::ai_controller());
    platform::ComponentRegistry registry;
    platform::register_platform_components(registry);
    ai::register_ai_components(registry);
    platform::SceneFileLoader loader(registry);
    const platform::SceneFileLoad load = loader.load_prefab(world.scene(), "police_man");
    ASSERT_TRUE(load) << load.error;
    platform::GameObject& cop = *load.roots.front();
    // Has to be set between loading and the first step, as start-up reads it and would otherwise
    // pool the policeman.
    cop.get_component<ai::EnemySubscribe>()->mission_enemy = true;  // stays on after start-up
    cop.transform().set_position(platform::Vec3(0.0f));
    world.step(5);
    const auto* humanoid = cop.get_component<platform::Humanoid>();
    auto* animator = cop.get_component<platform::Animator>();
    // Reads the bone afresh at each call, so the same lambda measures the resting, aiming and
    // reloading poses.
    const auto hand_height = [&] { return humanoid->bone(platform::HumanBone::right_hand)->position().y; };
    const float resting = hand_height();
    animator->set_bool("has_short_guns", true);
    animator->set_bool("Have_Bullets", true);
    world.step(20);
    const float aiming = hand_height();
    // The three heights must be clearly ordered. If the hand rested at 0.9 m, aiming would have to
    // pass 1.2 m; if it then aimed at 1.4 m, reloading would have to lie between 0.95 m and 1.3 m.
    EXPECT_GT(aiming, resting + 0.3f);
    animator->set_bool("Reloading", true);
    world.step(20);
    const float reloading = hand_height();
    EXPECT_LT(reloading, aiming - 0.1f);
    EXPECT_GT(reloading, resting + 0.05f);
    platform::unregister_animator_controller("ai");
}

}  // namespace
