// The player's own ragdoll: knocked down by a fast vehicle or thrown body, never by a character,
// up again 3 s later while health is left.

#include <gtest/gtest.h>

#include "ai/ragdoll_helper.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "player/player_knock_down.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

// Strikes are reported to the ragdoll by calling struck_by with a chosen speed, so no case depends
// on a simulated collision.
class PlayerRagdollTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        world_.step(5);
        ragdoll = p.player->get_component<ai::RagdollHelper>();
        ASSERT_NE(ragdoll, nullptr);
    }
    // Stands 10 m away on both axes and is kinematic, so it neither falls nor touches the player;
    // only its tag matters here.
    platform::Collider& striker(const char* tag) {
        platform::GameObject& o = world_.create(tag);
        o.set_tag(tag);
        o.transform().set_position(Vec3(10.0f, 0.5f, 10.0f));
        o.add_component<platform::RigidBody>().set_is_kinematic(true);
        return o.add_component<platform::BoxCollider>();
    }
    player::SpawnedPlayer p;
    ai::RagdollHelper* ragdoll = nullptr;
};

TEST_F(PlayerRagdollTest, AFastVehicleOrThrownBodyKnocksThePlayerDownForFiveAndUpAfterThreeSeconds) {
    struct Case {
        const char* tag;
        float speed;
        float health;  // before
        bool knocked;
        bool up_again;
    };
    // Cars at 7 and 10 bracket the speed limit, and characters are ignored even at 25. The last
    // case has to stay last: 5 - 5 = 0 health leaves the player down, and a later case would start
    // from there.
    const Case cases[] = {
        {"AI_Cars", 10.0f, 100.0f, true, true},        {"props", 25.0f, 100.0f, true, true},
        {"AI_Cars", 7.0f, 100.0f, false, false},       {"Enemy_Civilian", 25.0f, 100.0f, false, false},
        {"Enemy_Police", 12.0f, 100.0f, false, false}, {"AI_Cars", 12.0f, 5.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.speed));
        // Set afresh because a knock costs 5: the first case ends at 95.
        p.controller->player_health = c.health;
        ragdoll->struck_by(striker(c.tag), c.speed);
        EXPECT_EQ(ragdoll->ragdolled(), c.knocked);
        EXPECT_FLOAT_EQ(p.controller->player_health, c.knocked ? c.health - 5.0f : c.health);
        if (!c.knocked) continue;
        EXPECT_EQ(p.player->layer(), p.player->scene().engine().layers().index("RagdollLayer"));
        // Just short of the 3 s, so the player must still be down.
        world_.run_for(2.9f);
        EXPECT_EQ(ragdoll->state, ai::RagdollState::ragdolled);
        // Brings the total to 3.7 s, which covers the wait and leaves 0.7 s for getting up.
        world_.run_for(0.8f);
        if (!c.up_again) {
            EXPECT_EQ(ragdoll->state, ai::RagdollState::ragdolled) << "defeated: stays down";
            continue;
        }
        EXPECT_EQ(ragdoll->state, ai::RagdollState::animated);
        EXPECT_FALSE(player::is_knocked_down(*p.player));
        EXPECT_EQ(p.player->layer(), p.player->scene().engine().layers().index("Player"));
        EXPECT_FALSE(p.controller->rb->is_kinematic());
    }
}

}  // namespace
}  // namespace player_test
