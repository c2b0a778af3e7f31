/*
 * Spawns the player from its prefabs on flat ground, lets it settle, then holds the forward axis
 * and checks that it stays grounded, walks straight along +Z and keeps its camera rig close.
 */
#include "platform/math/vector.h"
#include "player/third_person_character.h"
#include "player_fixture.h"

namespace player_test {
namespace {

TEST_F(PlayerTest, SpawnedPlayerStandsOnTheGroundAndWalksAlongTheCameraForward) {
    player::SpawnedPlayer p = spawn_on_ground();
    world_.step(30);
    auto* character = p.player->get_component<ThirdPersonCharacter>();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->m_IsGrounded);
    EXPECT_TRUE(character->m_Animator->current_state(0).is_name("Grounded"));
    EXPECT_NEAR(p.player->transform().position().y, 0.0f, 0.02f);
    // The rig: camera tagged "MainCamera" within 4 of its pivot, the crosshair ahead of it.
    EXPECT_EQ(p.camera->tag(), "MainCamera");
    EXPECT_LE(platform::length(p.camera->transform().local_position()), 4.0f);
    ASSERT_NE(world_.scene().find("CrossHair"), nullptr);

    // Feeds the axis directly, without the on-screen stick. It stays set for all 120 frames, long
    // enough to pass 4 m.
    world_.input().set_axis("Vertical", 1.0f);
    world_.step(120);
    const platform::Vec3 pos = p.player->transform().position();
    EXPECT_TRUE(character->m_IsGrounded);
    EXPECT_GT(pos.z, 4.0f);
    EXPECT_NEAR(pos.x, 0.0f, 0.01f);
    // The rig follows the player.
    EXPECT_LT(platform::distance(p.rig->transform().position(), pos), 0.5f);
}

}  // namespace
}  // namespace player_test
