#include "physics_fixture.h"
#include "platform/math/rotation.h"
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

// Bones out of the simulation are not visited by the step, yet a push given one while animated must not
// be saved up for its ragdoll; a push given in the frame the ragdoll starts (before or after) counts.
TEST_F(JointTest, a_bone_drops_pushes_while_out_of_the_simulation_and_keeps_those_of_its_ragdoll_frame) {
    auto& lower_body = *lower->get_component<platform::RigidBody>();
    steps(1);
    EXPECT_EQ(physics.simulated_body_count(), 0) << "kinematic without colliders: all left out";
    lower_body.add_force(Vec3(0, 0, 20), platform::ForceMode::velocity_change);
    steps(2);
    ragdoll(true);
    steps(1);
    EXPECT_EQ(physics.simulated_body_count(), 2) << "the two bones";
    EXPECT_NEAR(lower_body.velocity().z, 0.0f, 0.1f) << "the push while animated was dropped";

    ragdoll(false);
    steps(1);
    EXPECT_EQ(physics.simulated_body_count(), 0) << "the bones left the simulation again";
    lower_body.add_force(Vec3(0, 0, 20), platform::ForceMode::velocity_change);
    ragdoll(true);
    steps(1);
    EXPECT_GT(lower_body.velocity().z, 5.0f) << "pushed in the frame its ragdoll started";
}

// An elbow hinge limited to +-5 degrees about Z, with the upper bone held (kinematic, simulated) and the
// lower one let go: it must hang near straight, also after the arm was switched off and on folded.
TEST_F(PhysicsTest, a_joint_keeps_the_neutral_pose_of_its_first_build_after_reactivation) {
    for (const bool folded_before_reactivation : {false, true}) {
        platform::GameObject& root = object("arm", Vec3(folded_before_reactivation ? 20.0f : 0.0f, 5, 0));
        platform::GameObject& upper = object("upper", root.transform().position(), &root.transform());
        upper.add_component<platform::CapsuleCollider>().set_direction(0);
        body(upper).set_is_kinematic(true);
        platform::GameObject& lower =
            object("lower", root.transform().position() + Vec3(2, 0, 0), &upper.transform());
        auto& lower_collider = lower.add_component<platform::CapsuleCollider>();
        lower_collider.set_direction(0);
        lower_collider.set_enabled(false);
        platform::RigidBody& lower_body = body(lower);
        lower_body.set_is_kinematic(true);
        auto& hinge = lower.add_component<platform::HingeJoint>();
        hinge.connected_body = upper.get_component<platform::RigidBody>();
        hinge.anchor = Vec3(-1, 0, 0);
        hinge.axis = Vec3(0, 0, 1);
        hinge.min_angle = -5.0f;
        hinge.max_angle = 5.0f;
        steps(2);
        if (folded_before_reactivation) {
            lower.transform().set_local_rotation(platform::angle_axis(90.0f, Vec3(0, 0, 1)));
            lower.transform().set_local_position(Vec3(1, 1, 0));  // the elbow stays where it was
            steps(2);
            root.set_active(false);
            root.set_active(true);
        }
        lower_collider.set_enabled(true);
        lower_body.set_is_kinematic(false);
        steps(60);
        const float bend = platform::angle_between(upper.transform().right(), lower.transform().right());
        EXPECT_LT(bend, 8.0f) << (folded_before_reactivation ? "folded, switched off and on" : "fresh");
    }
}

}  // namespace
}  // namespace physics_test
