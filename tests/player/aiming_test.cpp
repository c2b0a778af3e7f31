// Holding the action stick with a weapon: the armed pose, the spine bend, the zoom, and the release.

#include <filesystem>

#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

// Each test starts with a grounded player holding a loaded pistol: 5 rounds in the clip and 20 in
// reserve. A test that needs another state changes these fields itself.
class AimingTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        world_.step(5);
        c = p.controller;
        // Set after the five start-up frames, so nothing written to these fields during start-up
        // survives into a test.
        c->gun_name_selected = "Pistol";
        c->bullets_in_clip = 5;
        c->total_bullets_selected = 20;
    }
    platform::Animator& animator() { return *c->m_Animator; }
    player::SpawnedPlayer p;
    Player_Tps_Controller* c = nullptr;
};

TEST_F(AimingTest, HoldingAimsTheSpineAtTheCrosshairAndReleaseUndoesIt) {
    // A non-zero smoothing in both fields makes the two changes visible: 0.3 drops to 0 while the
    // stick is held and must be back one frame after release.
    p.free_look->smooth = 0.3f;
    c->camera_smooth_follow_when_not_shooting = 0.3f;
    hold_stick("RotateStick");
    world_.step(3);
    EXPECT_TRUE(Player_Tps_Controller::shoot_pressed);
    EXPECT_TRUE(c->gun_active_check);
    EXPECT_TRUE(animator().get_bool("has_gun"));
    EXPECT_TRUE(animator().get_bool("Pistol"));
    EXPECT_TRUE(animator().get_bool("Have_Bullets"));
    EXPECT_FALSE(animator().get_bool("Melee_attack"));
    EXPECT_FLOAT_EQ(p.free_look->smooth, 0.0f);
    // The spine looks at the crosshair (no per-gun correction here), overriding the animated pose.
    const Vec3 to_aim = platform::normalized(c->crosshair->position() - c->spine->position());
    // Both vectors have unit length, so a dot product above 0.9999 puts the spine within about 0.8
    // degrees of the crosshair.
    EXPECT_GT(platform::dot(c->spine->forward(), to_aim), 0.9999f);

    lift_stick("RotateStick");
    world_.step();
    EXPECT_FALSE(Player_Tps_Controller::shoot_pressed);
    EXPECT_FALSE(c->gun_active_check);
    EXPECT_FALSE(animator().get_bool("has_gun"));
    EXPECT_FALSE(animator().get_bool("Pistol"));
    EXPECT_FLOAT_EQ(p.free_look->smooth, 0.3f);
    // Pitch and roll are gone from the body.
    EXPECT_NEAR(p.player->transform().euler_angles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.player->transform().euler_angles().z, 0.0f, 1e-3f);
}

TEST_F(AimingTest, HeldAimSettlesBetweenTheZoomAndTheWalkOrRunView) {
    struct Case {
        const char* name;
        bool run;
        float settles_at;  // both zooms act each frame: (20 (1 - a) + target) / (2 - a), a = 5 / 60
    };
    // Each frame moves the view by a towards 20, then by a towards the target; the formula is
    // where those two moves cancel out. Walking's 43.478 matches a target of 65, (18.333 + 65) /
    // 1.9167, and running's 47.130 a target of 72.
    const Case cases[] = {{"walking", false, 43.478f}, {"running", true, 47.130f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.run) world_.input().press("Run");
        hold_stick("RotateStick");
        world_.step(300);
        EXPECT_NEAR(c->main_cam->field_of_view, k.settles_at, 0.01f);
        lift_stick("RotateStick");
        world_.input().release("Run");
        world_.step(300);
    }
}

TEST_F(AimingTest, AnEmptyWeaponAsksForReloadOrWritesItsFileEveryFrame) {
    c->bullets_in_clip = 0;
    // Start-up wrote every weapon's file; a write shows as the file coming back.
    const std::filesystem::path file = platform::data_folder() / "Pistol.dat";
    std::filesystem::remove(file);
    hold_stick("RotateStick");
    world_.step(2);
    EXPECT_TRUE(animator().get_bool("Reloading"));
    EXPECT_FALSE(animator().get_bool("Have_Bullets"));
    EXPECT_FALSE(std::filesystem::exists(file));
    // With rounds in reserve the empty clip only raises Reloading and the file stays missing; with
    // the reserve also at 0, one more held frame brings the file back.
    c->total_bullets_selected = 0;
    world_.step();
    EXPECT_TRUE(std::filesystem::exists(file));
    lift_stick("RotateStick");
}

TEST_F(AimingTest, BareHandsHoldTheSelectedCombo) {
    // An empty gun name turns the same stick into a melee attack, and shoot_pressed then stays
    // false.
    c->gun_name_selected.clear();
    c->melee_combo_selected = Melee_Combos_Selection::melee_combo3;
    hold_stick("RotateStick");
    world_.step(30);
    EXPECT_TRUE(c->melee_attack);
    EXPECT_TRUE(animator().get_bool("Melee_attack"));
    EXPECT_TRUE(animator().get_bool("Melee_Combo3"));
    EXPECT_FALSE(animator().get_bool("Melee_Combo1"));
    EXPECT_FALSE(Player_Tps_Controller::shoot_pressed);
    EXPECT_GT(c->main_cam->field_of_view, 70.0f);  // pulled back towards 80, settling near 72
    lift_stick("RotateStick");
    world_.step();
    EXPECT_FALSE(animator().get_bool("Melee_Combo3"));
    EXPECT_FALSE(c->melee_attack);
}

}  // namespace
}  // namespace player_test
