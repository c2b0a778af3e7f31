#pragma once
// A headless world with everything the player needs (physics, animators, poses, the UI's stick sync)
// and a fresh data folder, so preferences and weapon files start empty for every test.

#include <gtest/gtest.h>

#include <memory>

#include "missions/tutorial_ingame.h"
#include "platform/core/time.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_system.h"
#include "player/pause_functionality.h"
#include "player/player_spawn.h"
#include "player/player_tps_controller.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace player_test {

// Process-wide game state a test may leave behind.
inline void reset_class_wide_state() {
    Pause_functionality::pause = false;
    platform::joystick_flags() = platform::JoystickFlags{};
    Player_Tps_Controller::shoot_pressed = false;
    Player_Tps_Controller::isflying = false;
    Player_Tps_Controller::not_allowed_to_walk = false;
    Player_Tps_Controller::switch_camera_towards_car = false;
    Player_Tps_Controller::retrieve_now = false;
    Player_Tps_Controller::run_player = false;
    Tutorial_ingame::tutorial_mode = false;
}

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        platform::set_data_folder(folder_.path());
        reset_class_wide_state();
        world_.physics();
        world_.animation();
        poses_ = std::make_unique<platform::HumanoidPoseSystem>(world_.engine());
        ui_ = std::make_unique<platform::UiSystem>(world_.engine());
    }
    ~PlayerTest() override {
        reset_class_wide_state();
        platform::close_preferences();
    }

    // Ground (a 100 m slab, top at y = 0) and the player at the origin facing +Z.
    player::SpawnedPlayer spawn_on_ground(platform::Vec3 at = platform::Vec3(0.0f)) {
        add_box("Ground", platform::Vec3(0.0f, -0.5f, 0.0f), platform::Vec3(100.0f, 1.0f, 100.0f));
        return player::spawn_player(world_.scene(), at, platform::k_identity);
    }
    platform::GameObject& add_box(const char* name, platform::Vec3 centre, platform::Vec3 size);
    // Holds or lets go of an on-screen stick as a finger would ("MoveStick" or "RotateStick").
    void hold_stick(const char* stick, platform::Vec2 value = platform::Vec2(0.0f));
    void lift_stick(const char* stick);

    test_support::TempDir folder_;
    test_support::TestWorld world_;
    std::unique_ptr<platform::HumanoidPoseSystem> poses_;
    std::unique_ptr<platform::UiSystem> ui_;
};

}  // namespace player_test
