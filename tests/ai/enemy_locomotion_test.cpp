// The AI locomotion step: move scaling, the ground probe, airborne gravity, animator parameters and
// root motion.

#include "ai/ai_fixture.h"
#include "platform/core/time.h"
#include "platform/math/vector.h"

namespace {

using ai::AI_Types;
using platform::Vec3;

class EnemyLocomotionTest : public ai_test::AiTest {
protected:
    ai::EnemySubscribe& standing(Vec3 at = Vec3(0.0f)) {
        ai::EnemySubscribe& b = character({AI_Types::Civilian_AI, "Enemy_Civilian", at, true});
        b.ai_behaviour_action = ai::AI_Behaviour_Actions::Sit_Car;  // the tick leaves Move to the test
        b.agent->set_enabled(false);
        return b;
    }
};

TEST_F(EnemyLocomotionTest, MovesUpToLengthTwoPassAsTheyComeLongerOnesAreCutToOne) {
    ai::EnemySubscribe& b = standing();
    struct Case {
        Vec3 move;
        float forward;
    };
    for (const Case& c :
         {Case{Vec3(0, 0, 1.5f), 1.5f}, Case{Vec3(0, 0, 3.0f), 1.0f}, Case{Vec3(0, 0, 2.0f), 2.0f}}) {
        b.Move(c.move, false, false);
        EXPECT_NEAR(b.m_ForwardAmount, c.forward, 1e-5f);
        EXPECT_NEAR(b.m_TurnAmount, 0.0f, 1e-5f);
    }
    // Straight to the right in the character's frame: a quarter turn.
    b.Move(Vec3(1, 0, 0), false, false);
    EXPECT_NEAR(b.m_TurnAmount, 1.5707963f, 1e-4f);
}

TEST_F(EnemyLocomotionTest, AZeroMoveKeepsNormalSpeedAndDampsTheBlendTowardsRest) {
    ai::EnemySubscribe& b = standing();
    b.TP_character_ai.m_AnimSpeedMultiplier = 1.2f;
    for (int i = 0; i < 30; ++i) {
        b.Move(Vec3(0, 0, 1), false, false);
        world.step();
    }
    EXPECT_FLOAT_EQ(b.m_Animator->speed(), 1.2f);
    const float walking = b.m_Animator->get_float("Forward");
    EXPECT_NEAR(walking, 1.0f, 0.05f);
    b.Move(Vec3(0.0f), false, false);
    EXPECT_FLOAT_EQ(b.m_Animator->speed(), 1.0f);
    const float slowing = b.m_Animator->get_float("Forward");
    EXPECT_LT(slowing, walking);
    EXPECT_GT(slowing, 0.5f);  // damped over 0.1 s, not snapped
    for (int i = 0; i < 60; ++i) {
        world.step();
        b.Move(Vec3(0.0f), false, false);
    }
    EXPECT_NEAR(b.m_Animator->get_float("Forward"), 0.0f, 0.01f);
    EXPECT_TRUE(b.m_Animator->get_bool("OnGround"));
}

TEST_F(EnemyLocomotionTest, TheGroundProbeIsAtLeastATenthAndTracksRiseAndFall) {
    ai::EnemySubscribe& b = standing();
    b.TP_character_ai.m_GroundCheckDistance = 0.05f;
    b.transform().set_position(Vec3(0.0f, -0.02f, 0.0f));  // the 0.1 probe from 0.08 up reaches the floor
    b.Move(Vec3(0.0f), false, false);
    EXPECT_FLOAT_EQ(b.TP_character_ai.m_GroundCheckDistance, 0.1f);
    EXPECT_TRUE(b.m_IsGrounded);
    EXPECT_TRUE(b.m_Animator->apply_root_motion);

    // In the air: extra gravity, the probe short while rising and authored while falling.
    b.m_OrigGroundCheckDistance = 0.3f;
    b.transform().set_position(Vec3(0.0f, 5.0f, 0.0f));
    b.m_Rigidbody->set_velocity(Vec3(0.0f, 3.0f, 0.0f));
    b.Move(Vec3(0.0f), false, false);
    EXPECT_FALSE(b.m_IsGrounded);
    EXPECT_FALSE(b.m_Animator->apply_root_motion);
    EXPECT_EQ(b.m_GroundNormal, platform::k_up);
    EXPECT_FLOAT_EQ(b.TP_character_ai.m_GroundCheckDistance, 0.01f);
    EXPECT_FLOAT_EQ(b.m_Animator->get_float("Jump"), 3.0f);
    b.m_Rigidbody->set_velocity(Vec3(0.0f, -1.0f, 0.0f));
    b.Move(Vec3(0.0f), false, false);
    EXPECT_FLOAT_EQ(b.TP_character_ai.m_GroundCheckDistance, 0.3f);
    // Twice the gravity while airborne: after 0.5 s of falling the body is about 2 g t faster.
    b.m_Rigidbody->set_velocity(Vec3(0.0f));
    for (int i = 0; i < 30; ++i) {
        b.Move(Vec3(0.0f), false, false);
        world.step();
    }
    EXPECT_LT(b.m_Rigidbody->velocity().y, -7.5f);  // plain gravity would give -4.9
}

TEST_F(EnemyLocomotionTest, RootMotionDrivesTheBodyWhileGroundedAndCrouchingHalvesTheCapsule) {
    ai::EnemySubscribe& b = standing();
    b.TP_character_ai.m_MoveSpeedMultiplier = 1.0f;
    for (int i = 0; i < 60; ++i) {
        b.Move(Vec3(0, 0, 1), false, false);
        world.step();
    }
    // The walk clip's root motion (1.4 m per 1.1 s cycle at "Forward" 0.5, faster towards 1).
    EXPECT_GT(b.transform().position().z, 0.5f);
    EXPECT_NEAR(b.transform().position().y, 0.0f, 0.15f);
    EXPECT_NEAR(b.transform().position().x, 0.0f, 0.05f);

    EXPECT_FALSE(b.m_Crouching);
    b.Move(Vec3(0.0f), true, false);
    EXPECT_TRUE(b.m_Crouching);
    EXPECT_FLOAT_EQ(b.m_Capsule->height(), 0.9f);
    b.Move(Vec3(0.0f), false, false);
    EXPECT_FALSE(b.m_Crouching);
    EXPECT_FLOAT_EQ(b.m_Capsule->height(), 1.8f);
    // Under a low ceiling the character stays crouched.
    platform::GameObject& ceiling = world.create("Ceiling");
    // Just above the standing head: no push, but the standing-room probe (up to 1.95 m) meets it.
    ceiling.transform().set_position(b.transform().position() + Vec3(0.0f, 1.95f, 0.0f));
    ceiling.transform().set_local_scale(Vec3(4.0f, 0.2f, 4.0f));
    ceiling.add_component<platform::BoxCollider>();
    world.step();
    b.Move(Vec3(0.0f), true, false);
    b.Move(Vec3(0.0f), false, false);
    EXPECT_TRUE(b.m_Crouching);
    EXPECT_FLOAT_EQ(b.m_Capsule->height(), 0.9f);
}

TEST_F(EnemyLocomotionTest, FacingTheTargetLooksStraightAtItAndAZeroLookKeepsTheRotation) {
    ai::EnemySubscribe& b = standing();
    platform::GameObject& up_there = world.create("Balcony");
    up_there.transform().set_position(Vec3(0.0f, 4.0f, 4.0f));
    b.target = &up_there.transform();
    b.target_rotation_axis();
    EXPECT_NEAR(platform::dot(b.transform().forward(), platform::normalized(Vec3(0, 4, 4))), 1.0f, 1e-4f);

    // A fighter standing on its target's spot keeps facing where it faced.
    b.ai_behaviour_action = ai::AI_Behaviour_Actions::Melee_Fight_and_shooting;
    b.agent->set_enabled(true);
    b.transform().set_rotation(platform::quat_from_euler(0.0f, 90.0f, 0.0f));
    player->transform().set_position(b.transform().position());
    b.define_statically_target(player);
    b.go_near_to_target = true;
    world.step();
    EXPECT_NEAR(platform::dot(b.transform().forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(b.transform().rotation().w));
}

}  // namespace
