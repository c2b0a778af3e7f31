// The player's controller asset offers every name the player's code sets or tests.

#include <gtest/gtest.h>

#include "platform/scene_file/component_registry.h"
#include "player/player_animator.h"
#include "player/player_components.h"

namespace {

TEST(PlayerAnimatorTest, AssetHasTheLocomotionParametersAndTheThreeGroundedStates) {
    const auto controller = player::player_animator_controller();
    ASSERT_NE(controller, nullptr);
    // Parameters are looked up by their exact text and a negative index means there is none, so
    // renaming one in the asset fails here with the name printed.
    for (const char* name :
         {"Forward", "Turn", "Jump", "JumpLeg", "Crouch", "OnGround", "has_gun", "Have_Bullets", "Reloading",
          "Melee_attack", "Melee_Combo1", "Melee_Combo2", "Melee_Combo3", "Melee_Combo4", "drive_car",
          "exit_car", "Fly", "Equip_Rifles", "Equip_Pistols"})
        EXPECT_GE(controller->find_parameter(name), 0) << name;
    const platform::AnimatorLayerDef& base = controller->layers.at(0);
    for (const char* state : {"Grounded", "GroundedWithBigGuns", "GroundedWithShortGuns", "SuperKick"})
        EXPECT_GE(base.find_state(state), 0) << state;
    // The default state is stored as an index into the layer's states, so it is turned back into a
    // name to compare.
    EXPECT_EQ(base.states[static_cast<std::size_t>(base.default_state)].name, "Grounded");
    // Root motion is what moves the player: walking and running clips must carry it.
    const platform::AnimatorStateDef& grounded =
        base.states[static_cast<std::size_t>(base.find_state("Grounded"))];
    // Stops the test if the state is not a blend, since the next line reads the last of the
    // blend's children.
    ASSERT_TRUE(grounded.is_blend);
    // Only the last child of the blend is checked, and its root motion must go forward along z.
    EXPECT_GT(grounded.blend.children.back().clip.root_motion.z, 0.0f);
}

TEST(PlayerComponentsTest, SceneFilesCanNameThePlayersComponents) {
    platform::ComponentRegistry registry;
    player::register_player_components(registry);
    for (const char* name : {"Player_Tps_Controller", "ThirdPersonCharacter", "ThirdPersonUserControl",
                             "FreeLookCam", "ProtectCameraFromWallClip", "CrossHair"}) {
        // A missing type ends the test here, before the pointer is used.
        const platform::TypeInfo* type = registry.find(name);
        ASSERT_NE(type, nullptr) << name;
        // Checks that a factory is set without calling it, so no component is built.
        EXPECT_TRUE(type->create) << name;
    }
    // Fields are there by the names the scenes use.
    EXPECT_NE(registry.find("FreeLookCam")->find_field("m_UpdateType"), nullptr);
    // Fields and operations are found by text too, so renaming a registered one breaks the scenes
    // that use it.
    EXPECT_NE(registry.find("Player_Tps_Controller")->find_field("guns"), nullptr);
    EXPECT_NE(registry.find("Player_Tps_Controller")->find_operation("camera_zoom_default"), nullptr);
}

}  // namespace
