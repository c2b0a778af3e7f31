// A scripted headless run in "player_yard": hold forward 3 s, then run 3 s.

#include "platform/input_script/input_script.h"
#include "platform/math/vector.h"
#include "platform/storage/preference_store.h"
#include "player/player_yard_scene.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

// At the fixed 1/60 s step, 3s falls on frame 180 and 6s on frame 360. The test loop runs frames 0
// to 359, so Run is still held when it ends and the two 6s lines do not come due in it.
constexpr const char* k_script = R"(# hold forward for 3 s, then run for 3 s
0   touch move 0 1
3s  press Run
6s  release Run
6s  lift move
)";

TEST_F(PlayerTest, ScriptedWalkThenRunGoesAlongTheCameraAndSpendsStaminaPerFrame) {
    world_.engine().register_scene(player::k_player_yard, player::build_player_yard);
    ASSERT_TRUE(world_.engine().load_scene_now(player::k_player_yard));
    platform::InputScriptLoad load = platform::parse_input_script(k_script, "walk_then_run.txt");
    ASSERT_TRUE(load) << load.error;
    platform::InputScript& script = *load.script;

    Player_Tps_Controller* controller = Player_Tps_Controller::tps_controller.get();
    ASSERT_NE(controller, nullptr);
    const Vec3 start = controller->transform().position();
    int running_frames = 0;
    Vec3 camera_forward{0.0f};
    for (int frame = 0; frame < 360; ++frame) {
        script.apply_due(world_.engine());
        world_.step();
        // Read after the first step and then kept, as the one direction the whole walk is measured
        // against.
        if (frame == 0) camera_forward = controller->main_cam->transform().forward();
        running_frames += Player_Tps_Controller::run_player ? 1 : 0;
    }
    EXPECT_EQ(running_frames, 180);

    // The per-frame rule: full stamina regains nothing, each running frame spends 0.07.
    float expected = 100.0f;
    // Subtracting once per frame repeats the rounding of a float that is lowered step by step,
    // which a single multiplication might not. 180 frames take 12.6 and leave about 87.4.
    for (int i = 0; i < running_frames; ++i)
        expected -= 0.07f;
    EXPECT_FLOAT_EQ(controller->player_stamina, expected);

    const Vec3 moved = controller->transform().position() - start;
    // Height is dropped before normalising, so the pitch of the camera does not count in the
    // comparison.
    const Vec3 flat_forward = platform::normalized(Vec3(camera_forward.x, 0.0f, camera_forward.z));
    EXPECT_GT(platform::length(moved), 15.0f);
    EXPECT_GT(platform::dot(platform::normalized(moved), flat_forward), 0.999f);
    EXPECT_NEAR(controller->transform().position().y, 0.0f, 0.05f);
    EXPECT_GT(controller->main_cam->field_of_view, 70.0f);  // widening towards 72 while running
}

// The same script twice gives the same world, bit for bit: headless runs step a fixed 1/60 s.
TEST(YardDeterminismTest, SameScriptSameRun) {
    struct Result {
        Vec3 position;
        platform::Quat rotation;
        Vec3 camera;
        float stamina;
    };
    const auto run = [] {
        // Static members such as tps_controller and run_player outlive a world, so they are reset
        // first. The temporary folder does the same for stored preferences; leftovers of either
        // could make the second run differ.
        reset_class_wide_state();
        test_support::TempDir folder;
        platform::set_data_folder(folder.path());
        test_support::TestWorld world;
        world.physics();
        world.animation();
        platform::HumanoidPoseSystem poses(world.engine());
        platform::UiSystem ui(world.engine());
        world.engine().register_scene(player::k_player_yard, player::build_player_yard);
        world.engine().load_scene_now(player::k_player_yard);
        platform::InputScript script = *platform::parse_input_script(
                                            "0 touch move 0.4 1\n20 touch look 0.6 0.2\n50 lift look\n60 "
                                            "press Run\n80 press Jump\n81 release Jump\n",
                                            "mixed.txt")
                                            .script;
        for (int frame = 0; frame < 150; ++frame) {
            script.apply_due(world.engine());
            world.step();
        }
        const Player_Tps_Controller& c = *Player_Tps_Controller::tps_controller;
        // Copied out before the scene is loaded again below, because c refers to the controller of
        // the scene just played.
        Result r{c.transform().position(), c.transform().rotation(), c.main_cam->transform().position(),
                 c.player_stamina};
        world.engine().load_scene_now(player::k_player_yard);  // let go of everything before the world goes
        // The store is closed while its folder still exists, since the folder object is destroyed
        // when the lambda returns.
        platform::close_preferences();
        reset_class_wide_state();
        return r;
    };
    const Result a = run();
    const Result b = run();
    // Exact equality, not a tolerance: one differing bit already means the runs diverged.
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.stamina, b.stamina);
    // Two runs in which nothing moved would also compare equal, so some distance is required.
    EXPECT_GT(platform::length(a.position), 3.0f);
}

}  // namespace
}  // namespace player_test
