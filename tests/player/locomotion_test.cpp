// ThirdPersonUserControl and ThirdPersonCharacter: the run vector, the move lengths, jumping,
// crouching and root motion.

#include "platform/math/vector.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

// Walking, running, jumping and crouching are tested on a player that has settled on the ground.
// Some tests press sticks and keys and step the world, so input passes through
// ThirdPersonUserControl, which builds m_Move, to ThirdPersonCharacter. Others call Move directly,
// to fix its input exactly and read the result before a frame passes. The flying, aiming and
// running flags are class-wide, so a test that sets them by hand puts them back.
class LocomotionTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        world_.step(10);  // settled on the ground, start-up done
        character = p.player->get_component<ThirdPersonCharacter>();
        control = p.player->get_component<ThirdPersonUserControl>();
    }
    player::SpawnedPlayer p;
    ThirdPersonCharacter* character = nullptr;
    ThirdPersonUserControl* control = nullptr;
};

// While running, the stick's direction is ignored: pulled fully back, it still gives a move of
// length 2 along the camera's view.
TEST_F(LocomotionTest, RunningWithTheStickPulledBackStillGoesForwardAlongTheCamera) {
    ASSERT_TRUE(character->m_IsGrounded);
    hold_stick("MoveStick", platform::Vec2(0.0f, -1.0f));
    world_.input().press("Run");
    world_.step(40);
    ASSERT_TRUE(Player_Tps_Controller::run_player);
    const Vec3 camera_forward = p.camera->transform().forward();
    // The camera may look up or down, so its forward vector is laid flat and brought back to
    // length 1 before being compared with a move over the ground.
    const Vec3 flat = platform::normalized(Vec3(camera_forward.x, 0.0f, camera_forward.z));
    EXPECT_NEAR(platform::distance(control->m_Move, flat * 2.0f), 0.0f, 1e-4f);
    // The player starts at the origin, so this product is the distance covered along the view.
    EXPECT_GT(platform::dot(p.player->transform().position(), flat), 2.0f);
    lift_stick("MoveStick");
}

TEST_F(LocomotionTest, MoveLengthsForWalksStraightRunsAndSidewaysRuns) {
    struct Case {
        const char* name;
        Vec3 move;  // world space; the body faces +Z
        float forward_amount;
    };
    // The sideways row shows the cut: (2, 0, 2) is about 2.83 long, is brought down to length 1,
    // and keeps 0.707 of that along the body's forward axis. The straight run keeps its 2.
    const Case cases[] = {
        {"a full walk passes unchanged", Vec3(0.0f, 0.0f, 1.0f), 1.0f},
        {"a straight run keeps length 2", Vec3(0.0f, 0.0f, 2.0f), 2.0f},
        {"a sideways run drops to length 1", Vec3(2.0f, 0.0f, 2.0f), 0.70710677f},
        {"a half walk", Vec3(0.0f, 0.0f, 0.5f), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The forward amount is measured against the body's facing, so a turn left over from the
        // row before would change the expected number.
        p.player->transform().set_rotation(platform::k_identity);
        character->Move(c.move, false, false);
        EXPECT_NEAR(character->m_ForwardAmount, c.forward_amount, 1e-5f);
    }
}

TEST_F(LocomotionTest, FlyingWhileAimingNeverRecomputesTheTurnAmount) {
    Player_Tps_Controller::isflying = true;
    Player_Tps_Controller::shoot_pressed = true;
    // A marker value: it survives only if Move leaves the turn amount alone. The forward amount is
    // still worked out and comes to 0, as the move points straight to the right.
    character->m_TurnAmount = 0.7f;
    character->Move(Vec3(1.0f, 0.0f, 0.0f), false, false);
    EXPECT_FLOAT_EQ(character->m_TurnAmount, 0.7f);
    EXPECT_FLOAT_EQ(character->m_ForwardAmount, 0.0f);
    // These flags belong to the class and outlive this player.
    Player_Tps_Controller::shoot_pressed = false;
    Player_Tps_Controller::isflying = false;
}

TEST_F(LocomotionTest, JumpStartsOnlyFromTheGroundedStatesAndNotWhileCrouching) {
    struct Case {
        const char* state;
        bool crouch;
        bool jumps;
    };
    const Case cases[] = {
        {"Grounded", false, true},
        {"GroundedWithShortGuns", false, true},
        {"GroundedWithBigGuns", false, true},
        {"Grounded", true, false},
        {"Crouching", false, false},
        {"SuperKick", false, false},
        {"Airborne", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.crouch ? " crouched" : ""));
        // A row that jumps leaves the character off the ground and moving upwards, so both are
        // reset or the next row would start in the air.
        character->m_IsGrounded = true;
        character->m_Rigidbody->set_velocity(Vec3(0.0f));
        // Puts the animator straight into the state. Move follows with no frame between, so no
        // transition can change it first.
        ASSERT_TRUE(character->m_Animator->play(c.state));
        character->Move(Vec3(0.0f), c.crouch, true);
        EXPECT_NEAR(character->m_Rigidbody->velocity().y, c.jumps ? character->m_JumpPower : 0.0f, 1e-4f);
        EXPECT_EQ(character->m_IsGrounded, !c.jumps);
        character->Move(Vec3(0.0f), false, false);  // stand up again
    }
}

TEST_F(LocomotionTest, AJumpLeavesTheGroundAndLandsAgain) {
    world_.input().press("Jump");
    world_.step();
    world_.input().release("Jump");
    float highest = 0.0f;
    // At 12 m/s against about 19.6 m/s² the top comes after some 0.61 s, or 37 frames, so forty
    // frames take it in.
    for (int i = 0; i < 40; ++i) {
        world_.step();
        highest = std::max(highest, p.player->transform().position().y);
    }
    EXPECT_GT(highest, 2.0f);  // 12 m/s against doubled gravity: about 3.7 m
    world_.step(120);
    EXPECT_TRUE(character->m_IsGrounded);
    EXPECT_NEAR(p.player->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(is_grounded_state(*character->m_Animator));
}

TEST_F(LocomotionTest, CrouchHalvesTheCapsuleAndLowHeadroomKeepsItHalved) {
    // Taken before the key goes down, as the later checks need the full height to halve.
    const float standing = character->m_Capsule->height();
    world_.input().press_key("C");
    world_.step(5);
    EXPECT_TRUE(character->m_Crouching);
    EXPECT_FLOAT_EQ(character->m_Capsule->height(), standing / 2.0f);
    // A low ceiling over the crouched player: letting go of C does not stand it up.
    add_box("Ceiling", Vec3(0.0f, 1.4f, 0.0f), Vec3(4.0f, 0.2f, 4.0f));
    // The ceiling goes in while the capsule is already halved; released before that, the key would
    // let the character stand up.
    world_.input().release_key("C");
    world_.step(5);
    EXPECT_TRUE(character->m_Crouching);
    EXPECT_FLOAT_EQ(character->m_Capsule->height(), standing / 2.0f);
}

TEST_F(LocomotionTest, RunningCoversMoreGroundThanTheAnimationAlone) {
    // Root motion times the move multiplier: 1.3 while running.
    hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
    // A second is let pass before measuring, here and again after Run is pressed, so that speeding
    // up does not count towards either distance.
    world_.step(60);
    const float walk_start = p.player->transform().position().z;
    world_.step(60);
    const float walked = p.player->transform().position().z - walk_start;
    world_.input().press("Run");
    world_.step(60);
    const float run_start = p.player->transform().position().z;
    world_.step(60);
    const float ran = p.player->transform().position().z - run_start;
    EXPECT_GT(walked, 2.0f);
    EXPECT_GT(ran, walked * 1.5f);
    lift_stick("MoveStick");
}

// Runs without the fixture, in a world that has no camera, and so has to clear the class-wide
// state itself.
TEST(LocomotionWithoutCameraTest, TheControlWarnsOnceAndUsesWorldAxes) {
    reset_class_wide_state();
    test_support::TestWorld bare;
    bare.physics();
    platform::GameObject& body = bare.create("Body");
    body.add_component<ThirdPersonCharacter>();
    auto& own = body.add_component<ThirdPersonUserControl>();
    bare.input().set_axis("Horizontal", 1.0f);
    // Three frames, so a warning given on each of them would be counted three times.
    bare.step(3);
    EXPECT_EQ(bare.log().count_containing("Warning: no main camera found."), 1);
    EXPECT_EQ(bare.log().warnings().size(), 1u);
    // With no camera to turn the input, the horizontal axis goes straight to world X.
    EXPECT_EQ(own.m_Move, platform::k_right);
}

}  // namespace
}  // namespace player_test
