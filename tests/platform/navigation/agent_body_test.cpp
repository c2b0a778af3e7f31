// An agent on a character with a dynamic body standing on physics ground: the agent alone moves it
// across, the body keeps only its vertical motion.

#include <cmath>

#include "navigation_fixture.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace nav_test {
namespace {

// What a locomotion brain does: drives the body with the agent's desired velocity every frame.
class VelocityFromAgent : public platform::Behaviour {
    BOROUGH_COMPONENT(VelocityFromAgent)
public:
    void update() override {
        // Both components are looked up again on each update, and a missing one just skips the
        // frame.
        auto* agent = get_component<platform::NavMeshAgent>();
        auto* body = get_component<platform::RigidBody>();
        // The vertical part is read back from the body and written unchanged; writing 0 there
        // would cancel what gravity has built up since the last frame.
        if (agent && body)
            body->set_velocity(agent->desired_velocity() + Vec3(0.0f, body->velocity().y, 0.0f));
    }
};

// Adds real physics to the navigation fixture, so that two systems have a claim on the same
// transform: the agent, which walks the mesh, and the rigid body, which has gravity and contacts.
// The mesh floor and the collider ground are built separately and have to agree in height. The
// tests then check which system moves the character, and when control passes from one to the
// other.
class AgentBodyTest : public NavigationTest {
protected:
    // Built on the engine of the inherited world, which is constructed before this member and
    // destroyed after it.
    platform::PhysicsWorld physics{world.engine()};

    void SetUp() override {
        build_floor(false);
        platform::GameObject& ground = world.create("ground");
        // A box 1 m thick centred at -0.5 has its top at y = 0, level with the navigation floor.
        // Otherwise the agent and the contacts would pull the walker to different heights.
        ground.transform().set_position(Vec3(0, -0.5f, 0));
        ground.add_component<platform::BoxCollider>().set_size(Vec3(20, 1, 20));
    }
    // The shipped pedestrian's set-up: capsule, 70 kg body with rotation frozen, agent at 1.5 m/s.
    platform::NavMeshAgent& walker(Vec3 at, bool driven_by_velocity) {
        platform::GameObject& o = world.create("walker");
        o.transform().set_position(at);
        auto& body = o.add_component<platform::RigidBody>();
        body.set_mass(70.0f);
        body.set_freeze_rotation(true);
        auto& capsule = o.add_component<platform::CapsuleCollider>();
        capsule.set_radius(0.3f);
        capsule.set_height(1.8f);
        // Half of the 1.8 m height puts the capsule's lower end at the object's origin, so
        // position().y is the height of the feet and reads 0 when standing.
        capsule.set_center(Vec3(0, 0.9f, 0));
        auto& a = o.add_component<platform::NavMeshAgent>();
        a.speed = 1.5f;
        a.stopping_distance = 0.5f;
        // Without this component nothing in the fixture writes the body's velocity, which leaves
        // it to the test.
        if (driven_by_velocity) o.add_component<VelocityFromAgent>();
        return a;
    }
};

TEST_F(AgentBodyTest, AWalkerDrivenByItsBodysVelocityCoversOnlyTheAgentsSpeed) {
    auto& a = walker(Vec3(-8, 0, 0), true);
    // The goal is 17 m away, so the walker is still under way when the 4 seconds end.
    ASSERT_TRUE(a.set_destination(Vec3(9, 0, 0)));
    world.run_for(4.0f);
    const float covered = a.transform().position().x + 8.0f;
    // 1.5 m/s for 4 s is 6 m, with some slack below for getting up to speed. If the body's
    // velocity were applied on top of the agent's movement, the distance would come near 12 m.
    EXPECT_GT(covered, 5.6f);
    EXPECT_LT(covered, 6.1f) << "the body's velocity must not move it a second time";
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.1f);
}

TEST_F(AgentBodyTest, StandingAndWalkingCharactersStayOnTheGroundFor20Seconds) {
    auto& standing = walker(Vec3(-5, 0, 5), true);
    auto& pacing = walker(Vec3(-8, 0, -5), true);
    auto* standing_body = standing.get_component<platform::RigidBody>();
    // Starts at 0, so only a height below the ground can lower it.
    float lowest = 0.0f;
    // Seconds 0 to 3 of each eight aim at x = 2 and seconds 4 to 7 at x = -8. At 1.5 m/s four
    // seconds cover about 6 m of the 10 m leg, so the walker turns round while still moving.
    for (int second = 0; second < 20; ++second) {
        // Back and forth along a 6 m line.
        pacing.set_destination(Vec3(second % 8 < 4 ? 2.0f : -8.0f, 0, -5));
        world.run_for(1.0f);
        lowest = std::min({lowest, standing.transform().position().y, pacing.transform().position().y});
    }
    EXPECT_GT(lowest, -0.1f) << "nobody sinks";
    EXPECT_NEAR(standing.transform().position().y, 0.0f, 0.05f);
    EXPECT_LT(std::abs(standing_body->velocity().y), 0.2f) << "standing on the ground is no fall";
    EXPECT_NEAR(standing.transform().position().x, -5.0f, 0.05f);
    EXPECT_TRUE(pacing.is_on_nav_mesh());
    EXPECT_NEAR(pacing.transform().position().y, 0.0f, 0.1f);
}

TEST_F(AgentBodyTest, AWalkerWithItsCapsuleOffKeepsTheHeightItStoodAtWhileItsAgentHoldsIt) {
    // A character knocked down has its capsule off while it lies: nothing else holds its body up.
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking);
        // The walker of the first pass stays in the world during the second, so the two passes use
        // places well apart.
        auto& a = walker(Vec3(walking ? -8.0f : 4.0f, 0, walking ? -3.0f : 3.0f), true);
        // Half a second lets the body settle on its contacts, so that the height read next is the
        // resting height.
        world.run_for(0.5f);
        const float stood_at = a.transform().position().y;
        a.get_component<platform::CapsuleCollider>()->set_enabled(false);
        if (walking) {
            ASSERT_TRUE(a.set_destination(Vec3(-2, 0, -3)));
        }
        world.run_for(3.0f);
        EXPECT_NEAR(a.transform().position().y, stood_at, 0.01f) << "neither sinks nor floats";
        a.get_component<platform::CapsuleCollider>()->set_enabled(true);
        world.run_for(1.0f);
        EXPECT_NEAR(a.transform().position().y, 0.0f, 0.05f) << "stands on the ground again";
    }
}

TEST_F(AgentBodyTest, ASwitchedOffAgentGivesTheBodyBackToPhysics) {
    // No velocity driver here: it would overwrite the push given to the body below.
    auto& a = walker(Vec3(0, 0, 0), false);
    world.step(5);
    auto* body = a.get_component<platform::RigidBody>();
    EXPECT_TRUE(body->is_vertical_motion_only());
    a.set_enabled(false);
    // Checked without a step in between: the hand-over takes place inside set_enabled, not on the
    // next frame.
    EXPECT_FALSE(body->is_vertical_motion_only());
    body->set_velocity(Vec3(2, 0, 0));
    world.run_for(0.5f);
    // 2 m/s for half a second would cover 1 m; the lower bound leaves room for friction on the
    // ground.
    EXPECT_GT(a.transform().position().x, 0.3f) << "a knocked-back character slides by physics again";
}

}  // namespace
}  // namespace nav_test
