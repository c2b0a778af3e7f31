#include "physics_fixture.h"
#include "platform/physics/joint.h"

namespace physics_test {
namespace {

// A root with two bone bodies below it: upper (joined to nothing, kinematic while animated) and
// lower, joined to upper by a cone-twist joint at the elbow.
class JointTest : public PhysicsTest {
protected:
    platform::GameObject* root = nullptr;
    platform::GameObject* upper = nullptr;
    platform::GameObject* lower = nullptr;

    void SetUp() override {
        root = &object("root", Vec3(0, 5, 0));
        body(*root).set_is_kinematic(true);
        upper = &object("upper", Vec3(0, 5, 0), &root->transform());
        upper->add_component<platform::CapsuleCollider>().set_direction(0);
        body(*upper).set_is_kinematic(true);
        lower = &object("lower", Vec3(2, 5, 0), &upper->transform());
        lower->add_component<platform::CapsuleCollider>().set_direction(0);
        body(*lower).set_is_kinematic(true);
        auto& joint = lower->add_component<platform::ConeTwistJoint>();
        joint.connected_body = upper->get_component<platform::RigidBody>();
        joint.anchor = Vec3(-1, 0, 0);
        for (auto* bone : {upper, lower})
            bone->get_component<platform::Collider>()->set_enabled(false);
    }
    void ragdoll(bool on) {
        for (auto* bone : {upper, lower}) {
            bone->get_component<platform::Collider>()->set_enabled(on);
            bone->get_component<platform::RigidBody>()->set_is_kinematic(!on);
        }
    }
};

TEST_F(JointTest, kinematic_bones_follow_the_animated_transforms) {
    upper->transform().set_local_position(Vec3(0, 1, 0));
    steps(3);
    EXPECT_NEAR(upper->transform().position().y, 6.0f, 1e-5f);
    EXPECT_NEAR(lower->transform().position().y, 6.0f, 1e-5f);
}

TEST_F(JointTest, dynamic_bones_hang_together_and_poses_are_written_parents_first) {
    ragdoll(true);
    steps(100);
    const Vec3 root_position = root->transform().position();
    EXPECT_NEAR(root_position.y, 5.0f, 1e-5f) << "the root stays put";
    const Vec3 elbow_on_lower = lower->transform().transform_point(Vec3(-1, 0, 0));
    const Vec3 elbow_on_upper = upper->transform().transform_point(Vec3(1, 0, 0));
    EXPECT_LT(glm::length(elbow_on_lower - elbow_on_upper), 0.1f) << "the joint holds the bones together";
    EXPECT_LT(upper->transform().position().y, 0.0f) << "the upper bone falls freely";
    // The child's world pose is the body's: written after its parent's, through the parent.
    const auto* lower_body = lower->get_component<platform::RigidBody>();
    EXPECT_LT(glm::length(lower_body->world_center_of_mass() - lower->transform().position()), 1e-4f);
    ragdoll(false);
    const Vec3 frozen = lower->transform().position();
    steps(10);
    EXPECT_LT(glm::length(lower->transform().position() - frozen), 1e-5f) << "kinematic again: held in place";
}

}  // namespace
}  // namespace physics_test
