// The orbit rig: following and re-targeting, look handling, the car-follow view and the wall-clip
// guard.

#include "platform/core/camera.h"
#include "platform/core/time.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "player/free_look_cam.h"
#include "player/protect_camera_from_wall_clip.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

class CameraRigTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        world_.step(5);
    }
    player::SpawnedPlayer p;
};

// The rig refills an empty target by itself only when m_AutoTargetPlayer is on. The assert before
// the step shows that SetTarget(nullptr) took effect, so a match afterwards must come from the
// step.
TEST_F(CameraRigTest, TargetClearedToNoneIsReplacedByThePlayerOnTheNextStep) {
    struct Case {
        const char* name;
        bool auto_target;
        bool retargeted;
    };
    for (const Case& c : {Case{"auto target on", true, true}, Case{"auto target off", false, false}}) {
        SCOPED_TRACE(c.name);
        p.free_look->m_AutoTargetPlayer = c.auto_target;
        p.free_look->SetTarget(nullptr);
        ASSERT_EQ(p.free_look->Target(), nullptr);
        world_.step();
        EXPECT_EQ(p.free_look->Target() == &p.player->transform(), c.retargeted);
    }
}

TEST_F(CameraRigTest, RigWithoutTargetStaysWhereItIs) {
    // With auto targeting left on, the next step would pick the player again and the rig would
    // follow the 10 m move.
    p.free_look->m_AutoTargetPlayer = false;
    p.free_look->SetTarget(nullptr);
    const Vec3 before = p.rig->transform().position();
    p.player->transform().set_position(Vec3(10.0f, 0.0f, 0.0f));
    world_.step(10);
    EXPECT_EQ(p.rig->transform().position(), before);
}

TEST_F(CameraRigTest, LookAxesTurnTheRigAndTiltThePivotWithinTheLimits) {
    hold_stick("RotateStick", platform::Vec2(1.0f, 0.0f));
    world_.step(200);
    // A full push adds 1.5 degrees a frame, so 200 frames give 300. That is below 360, so the
    // rig's yaw reads the same 300 without wrapping.
    EXPECT_NEAR(p.free_look->m_LookAngle, 200 * 1.5f, 1e-3f);
    EXPECT_NEAR(p.rig->transform().euler_angles().y, 300.0f, 1e-2f);
    hold_stick("RotateStick", platform::Vec2(0.0f, 1.0f));
    world_.step(100);
    // Looking up drives the tilt negative, which is why the limit appears as the negated
    // m_TiltMin.
    EXPECT_FLOAT_EQ(p.free_look->m_TiltAngle, -p.free_look->m_TiltMin);  // looking up stops at the limit
    lift_stick("RotateStick");
    // Time stopped: the look axes are ignored.
    platform::set_time_scale(0.0f);
    hold_stick("RotateStick", platform::Vec2(1.0f, 0.0f));
    const float angle = p.free_look->m_LookAngle;
    world_.step(10);
    EXPECT_FLOAT_EQ(p.free_look->m_LookAngle, angle);
    lift_stick("RotateStick");
}

TEST_F(CameraRigTest, CarFollowSitsAtDistanceUnlessTheLineOfSightMaskIsSet) {
    // A wall 2 m behind the player, on the default layer.
    add_box("Wall", Vec3(0.0f, 1.0f, -2.0f), Vec3(10.0f, 4.0f, 0.2f));
    world_.step();
    struct Case {
        const char* name;
        platform::LayerMask mask;
        bool full_distance;
    };
    // A layer mask holds one bit per layer: 1u is bit 0, the default layer the wall is on. A mask
    // of 0 matches no layer, so the wall cannot shorten the distance.
    const Case cases[] = {{"mask left at nothing", 0, true}, {"mask with the wall's layer", 1u, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.free_look->lineOfSightMask = c.mask;
        Player_Tps_Controller::switch_camera_towards_car = true;
        world_.step(60);
        const Vec3 anchor = p.player->transform().position() + Vec3(0.0f, p.free_look->height, 0.0f);
        const float d = platform::distance(p.rig->transform().position(), anchor);
        if (c.full_distance) {
            EXPECT_NEAR(d, p.free_look->distance, 1e-3f);
        } else {
            // The wall spans 1.9 to 2.1 m behind the player, so a rig stopped by it has to end
            // close to that.
            EXPECT_LT(d, 2.2f);
        }
        EXPECT_EQ(p.camera->transform().parent()->local_rotation(), platform::k_identity);
    }
    // The flag is static and outlives this player, so it is put back by hand.
    Player_Tps_Controller::switch_camera_towards_car = false;
}

TEST_F(CameraRigTest, WallClipGuardPullsTheCameraInAndLetsItOutAgain) {
    auto* guard = p.rig->get_component<ProtectCameraFromWallClip>();
    EXPECT_FALSE(guard->protecting);  // the player's own body never counts
    EXPECT_NEAR(guard->m_CurrentDist, player::k_camera_distance, 1e-3f);
    // A wall between the pivot and the camera: 1.5 m behind the pivot.
    const Vec3 pivot = p.camera->transform().parent()->position();
    // The box is 0.2 m thick, so its near face is 1.4 m behind the pivot. The guard must stop
    // short of the wall's middle but come no nearer than closestDistance.
    platform::GameObject& wall = add_box("Wall", pivot + Vec3(0.0f, 0.0f, -1.5f), Vec3(6.0f, 6.0f, 0.2f));
    world_.step(30);
    EXPECT_TRUE(guard->protecting);
    EXPECT_LT(guard->m_CurrentDist, 1.5f);
    EXPECT_GE(guard->m_CurrentDist, guard->closestDistance);
    platform::destroy(wall);
    world_.step(120);
    EXPECT_FALSE(guard->protecting);
    // The tolerance is 0.05 here against 1e-3 at the start, as the camera may still be easing out
    // after 120 frames.
    EXPECT_NEAR(guard->m_CurrentDist, player::k_camera_distance, 0.05f);
}

// The same over-the-shoulder view whichever way the player starts facing: the camera's offset and
// heading in the player's own frame, at rest and while aiming (the aim turns the body to the crosshair,
// which must still leave the player left of the screen's centre).
class SpawnYawTest : public PlayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SpawnYawTest, CameraSitsOverTheRightShoulderWhateverTheStartYaw) {
    const float yaw = GetParam();
    add_box("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(100.0f, 1.0f, 100.0f));
    const Vec3 start(3.0f, 0.0f, -2.0f);
    player::SpawnedPlayer p =
        player::spawn_player(world_.scene(), start, platform::quat_from_euler(0.0f, yaw, 0.0f));
    ASSERT_NE(p.player, nullptr);
    world_.step(30);
    const platform::Transform& body = p.player->transform();
    const platform::Transform& camera = p.camera->transform();
    // In the body's own frame the offset no longer depends on the yaw or the start point, so one
    // set of numbers serves every heading: 0.35 right, 1.55 up, k_camera_distance back.
    const Vec3 offset = body.inverse_transform_point(camera.position());
    EXPECT_NEAR(offset.x, 0.35f, 0.02f) << "to the right of the player";
    EXPECT_NEAR(offset.y, 1.55f, 0.02f);
    EXPECT_NEAR(offset.z, -player::k_camera_distance, 0.02f) << "behind the player";
    EXPECT_GT(platform::dot(body.forward(), camera.forward()), 0.9999f) << "looking where the player faces";

    p.controller->gun_name_selected = "Pistol";
    p.controller->bullets_in_clip = 5;
    p.controller->total_bullets_selected = 20;
    hold_stick("RotateStick");
    world_.step(30);
    ASSERT_TRUE(Player_Tps_Controller::shoot_pressed);
    const auto* humanoid = p.player->get_component<platform::Humanoid>();
    ASSERT_TRUE(humanoid && humanoid->head);
    // In the camera's frame x runs right and z ahead, so a head at x below -0.2 is left of the
    // view axis.
    const Vec3 seen = camera.inverse_transform_point(humanoid->head->position());
    EXPECT_LT(seen.x, -0.2f) << "the head is left of the crosshair";
    EXPECT_GT(seen.z, 2.0f) << "well in front of the camera, not round it";
    lift_stick("RotateStick");
}

INSTANTIATE_TEST_SUITE_P(StartHeadings, SpawnYawTest, ::testing::Values(0.0f, 90.0f, 180.0f, 270.0f, 33.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // A test name may not contain a decimal point, so the angle is cut to
                             // a whole number: 33.0 becomes yaw_33. Two angles with the same whole
                             // part would give duplicate names, which GoogleTest rejects.
                             return "yaw_" + std::to_string(static_cast<int>(info.param));
                         });

// The guard remembers the 6 it starts with, yet holds the camera to 4. The bound is checked after
// every frame, the first included, so not even one frame may end further out; with no wall in the
// world the camera settles at exactly 4.
TEST(WallClipBoundTest, CameraStartingSixFromItsPivotIsNeverLetOutBeyondFour) {
    // A plain TEST has no PlayerTest fixture behind it, so static state left by earlier tests is
    // cleared here.
    reset_class_wide_state();
    test_support::TestWorld world;
    world.physics();
    platform::GameObject& rig = world.create("Rig");
    platform::GameObject& pivot = world.create("Pivot", &rig.transform());
    platform::GameObject& camera = world.create("Camera", &pivot.transform());
    camera.transform().set_local_position(Vec3(0.0f, 0.0f, -6.0f));
    camera.add_component<platform::Camera>();
    auto& guard = rig.add_component<ProtectCameraFromWallClip>();
    for (int frame = 0; frame < 120; ++frame) {
        world.step();
        ASSERT_GE(camera.transform().local_position().z, -4.0f - 1e-6f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(guard.m_OriginalDist, 6.0f);
    EXPECT_FLOAT_EQ(camera.transform().local_position().z, -4.0f);
}

}  // namespace
}  // namespace player_test
