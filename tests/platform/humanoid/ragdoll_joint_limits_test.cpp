// The ragdoll's joints turn each bone the way the animated poses bend it, and no further than a body can.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "humanoid_fixture.h"
#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace humanoid_test {
namespace {

using platform::GameObject;
using platform::Transform;

constexpr float k_rad_to_deg = 57.2957795f;

// How far the child bone has turned about the parent's +X from its rest direction (down a limb, up the
// neck), in degrees: a knee bent by the animated pose's `knee(lower_leg, +a)` reads +a, an elbow bent
// by `elbow(lower_arm, +a)` reads -a, a thigh or an arm swung forwards reads negative.
float turn_about_x(const Transform& parent, const Transform& child, Vec3 rest) {
    const Vec3 along = platform::inverse(parent.rotation()) * (child.rotation() * rest);
    return std::atan2(glm::cross(rest, along).x, glm::dot(rest, along)) * k_rad_to_deg;
}

// Whether `collider` moves with the bone `carrier`'s body: no bone between them has a body of its own.
bool carried_by(const platform::Collider& collider, const Transform& carrier) {
    for (const Transform* t = &collider.transform(); t && t != &carrier; t = t->parent())
        if (t->game_object().get_component<platform::RigidBody>()) return false;
    return true;
}

// Only the two bones of one joint take part: the parent held in place (kinematic but in the
// simulation), the child let go with what it carries (a foot on the shin, a hand on the forearm) and
// spun hard about the parent's +X for a second, one way or the other.
float drive_bone(test_support::TestWorld& world, HumanBone parent_bone, HumanBone child_bone, Vec3 rest,
                 float spin) {
    GameObject& root = world.create("character");
    root.transform().set_position(Vec3(0.0f, 5.0f, 0.0f));
    platform::Humanoid& humanoid = platform::build_humanoid(root, {.ragdoll = true});
    Transform& parent = *humanoid.bone(parent_bone);
    Transform& child = *humanoid.bone(child_bone);
    parent.game_object().get_component<platform::Collider>()->set_enabled(true);
    auto* body = child.game_object().get_component<platform::RigidBody>();
    std::vector<platform::Collider*> carried;
    child.game_object().get_components_in_children(carried);
    for (platform::Collider* collider : carried)
        if (carried_by(*collider, child)) collider->set_enabled(true);
    body->set_is_kinematic(false);
    world.step();
    for (int frame = 0; frame < 60; ++frame) {
        body->set_angular_velocity(parent.right() * spin);
        world.step();
    }
    const float turn = turn_about_x(parent, child, rest);
    platform::destroy(root);
    world.step();
    return turn;
}

class RagdollJointLimitsTest : public HumanoidTest {};

TEST_F(RagdollJointLimitsTest, EachJointTurnsOnlyWithinAHumanRangeTheWayTheAnimatedPosesBendIt) {
    const Vec3 down(0.0f, -1.0f, 0.0f);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    struct Case {
        HumanBone parent;
        HumanBone child;
        Vec3 rest;          // the child's direction from the joint
        float least, most;  // degrees about +X the child reaches when driven hard each way
    };
    const Case cases[] = {
        {HumanBone::left_upper_leg, HumanBone::left_lower_leg, down, 0.0f, 140.0f},  // the shin swings back
        {HumanBone::right_upper_leg, HumanBone::right_lower_leg, down, 0.0f, 140.0f},
        {HumanBone::left_upper_arm, HumanBone::left_lower_arm, down, -140.0f, 0.0f},  // the forearm swings up
        {HumanBone::right_upper_arm, HumanBone::right_lower_arm, down, -140.0f, 0.0f},
        {HumanBone::hips, HumanBone::left_upper_leg, down, -60.0f, 60.0f},
        {HumanBone::hips, HumanBone::right_upper_leg, down, -60.0f, 60.0f},
        {HumanBone::chest, HumanBone::left_upper_arm, down, -100.0f, 60.0f},  // further forwards than back
        {HumanBone::chest, HumanBone::right_upper_arm, down, -100.0f, 60.0f},
        {HumanBone::chest, HumanBone::head, up, -30.0f, 50.0f},  // chin down further than head back
    };
    constexpr float k_spin = 6.0f;  // rad/s: a second of it would turn a free bone round once
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(platform::human_bone_name(k.child)));
        const float most = drive_bone(world, k.parent, k.child, k.rest, k_spin);
        const float least = drive_bone(world, k.parent, k.child, k.rest, -k_spin);
        EXPECT_NEAR(most, k.most, 12.0f);
        EXPECT_NEAR(least, k.least, 12.0f);
    }
}

}  // namespace
}  // namespace humanoid_test
