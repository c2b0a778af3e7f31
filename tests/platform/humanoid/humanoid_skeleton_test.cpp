// The built skeleton: structure, proportions, lookups that survive copies, and the ragdoll parts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "humanoid_fixture.h"
#include "platform/core/world.h"
#include "platform/humanoid/skeleton_layout.h"
#include "platform/physics/joint.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace humanoid_test {
namespace {

using platform::GameObject;
using platform::Transform;

// Checks what build_humanoid puts under a root object: the tree of named bones, its proportions,
// its meshes and, on request, the bodies, colliders and joints of a ragdoll. Structure tests look
// at the tree straight after the build, with all_bones supplying the list for loops over every
// bone. The simulation tests follow a fixed order: step once so the bones are posed, free the
// bodies and enable the colliders, step again, then measure. Ragdoll parts are collected from the
// root's first child, the skeleton, so whatever sits on the root itself stays out of the lists.
std::vector<HumanBone> all_bones() {
    std::vector<HumanBone> bones;
    // The casts rely on the enum running from 0 without gaps.
    for (std::size_t i = 0; i < platform::k_human_bone_count; ++i)
        bones.push_back(static_cast<HumanBone>(i));
    return bones;
}

TEST_F(HumanoidTest, SkeletonIsTheRootsFirstChildWithEveryNamedBone) {
    GameObject& root = world.create("character");
    world.create("camera_pivot", &root.transform());  // a child made before the skeleton
    platform::Humanoid& humanoid = platform::build_humanoid(root);

    ASSERT_GE(root.transform().child_count(), 2);
    // The pivot was there first, so the build has to put the skeleton in front of existing
    // children, not append it.
    Transform* skeleton = root.transform().child(0);
    EXPECT_EQ(skeleton->game_object().name(), "skeleton");
    EXPECT_EQ(humanoid.bone(HumanBone::hips)->parent(), skeleton);

    for (HumanBone bone : all_bones()) {
        const std::string name(platform::human_bone_name(bone));
        Transform* t = humanoid.bone(bone);
        // Stops the test on a missing bone, since the lines below dereference it.
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->game_object().name(), name);
        // Holds at any depth; among the bones only the hips need to be a direct child.
        EXPECT_TRUE(t->is_child_of(*skeleton)) << name;
        EXPECT_EQ(platform::human_bone_from_name(name), bone);
    }
    EXPECT_EQ(platform::human_bone_from_name("tail"), std::nullopt);
    EXPECT_EQ(humanoid.bone(HumanBone::spine)->parent(), humanoid.bone(HumanBone::hips));
    EXPECT_EQ(humanoid.bone(HumanBone::head)->parent(), humanoid.bone(HumanBone::neck));
    EXPECT_EQ(humanoid.bone(HumanBone::right_hand)->parent(), humanoid.bone(HumanBone::right_lower_arm));
    EXPECT_EQ(humanoid.bone(HumanBone::left_toes)->parent(), humanoid.bone(HumanBone::left_foot));

    // A second build keeps the one skeleton.
    EXPECT_EQ(&platform::build_humanoid(root), &humanoid);
    // Still two: the camera pivot and the one skeleton.
    EXPECT_EQ(root.transform().child_count(), 2);
}

TEST_F(HumanoidTest, ProportionsAreHumanWithTheSolesAtTheRoot) {
    // The root is away from the origin, so a height measured in world space would be 1 too large
    // and fail.
    const Character c = character({}, Vec3(3.0f, 1.0f, -2.0f));
    const float crown = c.local(HumanBone::head).y + 0.22f;  // the head sphere's top
    EXPECT_NEAR(crown, 1.8f, 0.05f);
    EXPECT_NEAR(c.local(HumanBone::hips).y, 0.95f, 0.05f);
    EXPECT_LT(c.local(HumanBone::left_foot).y, 0.12f);
    EXPECT_LT(c.local(HumanBone::right_toes).y, 0.06f);
    EXPECT_GT(c.local(HumanBone::right_toes).z, 0.05f) << "toes point forward";
    EXPECT_LT(c.local(HumanBone::left_hand).x, -0.1f) << "left is -X";
    EXPECT_GT(c.local(HumanBone::right_hand).x, 0.1f);
    EXPECT_GT(c.local(HumanBone::chest).y, c.local(HumanBone::spine).y);

    const Character tall = character({.height = 2.0f});
    // Head height must grow in proportion to the requested height: 2.0 / 1.8 is about 1.11, which
    // also pins the default height at 1.8.
    EXPECT_NEAR(tall.local(HumanBone::head).y / c.local(HumanBone::head).y, 2.0f / 1.8f, 1e-3f);
}

TEST_F(HumanoidTest, MeshesDrawEveryLimbInTheGivenColours) {
    platform::HumanoidBuild options;
    // Pure red and pure green, so a body part given the wrong one of the two colours can't pass.
    options.colour = platform::Vec4(1, 0, 0, 1);
    options.skin_colour = platform::Vec4(0, 1, 0, 1);
    const Character c = character(options);
    std::vector<platform::MeshRenderer*> renderers;
    c.root->get_components_in_children(renderers);
    EXPECT_GE(renderers.size(), 19u);

    // The mesh is on the bone's first child, not on the bone itself.
    auto* head_mesh = c.bone(HumanBone::head).child(0)->game_object().get_component<platform::MeshRenderer>();
    ASSERT_NE(head_mesh, nullptr);
    EXPECT_EQ(head_mesh->mesh, platform::PrimitiveMesh::sphere);
    EXPECT_EQ(head_mesh->colour, options.skin_colour);
    auto* chest_mesh =
        c.bone(HumanBone::chest).child(0)->game_object().get_component<platform::MeshRenderer>();
    ASSERT_NE(chest_mesh, nullptr);
    EXPECT_EQ(chest_mesh->colour, options.colour);

    const Character bare = character({.meshes = false});
    // Emptied so that the first character's renderers can't be counted against the bare one.
    renderers.clear();
    bare.root->get_components_in_children(renderers);
    EXPECT_TRUE(renderers.empty());
}

TEST_F(HumanoidTest, CopiesLookUpTheirOwnBones) {
    const Character original = character({.ragdoll = true});
    // Placed 5 along x while the original stays at 0, so the head's position below tells whose
    // bone was found.
    GameObject& copy =
        platform::instantiate(*original.root, Vec3(5.0f, 0.0f, 0.0f), platform::Quat(1, 0, 0, 0));
    auto* humanoid = copy.get_component<platform::Humanoid>();
    ASSERT_NE(humanoid, nullptr);
    for (HumanBone bone : all_bones()) {
        const std::string name(platform::human_bone_name(bone));
        Transform* t = humanoid->bone(bone);
        ASSERT_NE(t, nullptr) << name;
        // A copied lookup that still pointed at the original's bones would give usable transforms,
        // so being non-null is not enough.
        EXPECT_NE(t, original.humanoid->bone(bone)) << name;
        EXPECT_TRUE(t->is_child_of(copy.transform())) << name;
        EXPECT_EQ(t->game_object().name(), name);
    }
    EXPECT_NEAR(humanoid->bone(HumanBone::head)->position().x, 5.0f, 1e-4f);

    // The copy's joints join the copy's own bodies.
    auto* knee =
        humanoid->bone(HumanBone::left_lower_leg)->game_object().get_component<platform::HingeJoint>();
    ASSERT_NE(knee, nullptr);
    // The link must lead to the copy's thigh; one left pointing at the original would tie the two
    // characters together.
    EXPECT_EQ(knee->connected_body.get(),
              humanoid->bone(HumanBone::left_upper_leg)->game_object().get_component<platform::RigidBody>());

    // Destroyed bones read as missing.
    platform::destroy(humanoid->bone(HumanBone::left_hand)->game_object());
    world.step();
    EXPECT_EQ(humanoid->bone(HumanBone::left_hand), nullptr);
    // Losing one bone must not disturb the lookup of the others.
    EXPECT_NE(humanoid->bone(HumanBone::right_hand), nullptr);
}

TEST_F(HumanoidTest, RagdollPartsSleepWhileAnimated) {
    // Named before the character is built, so the build finds the layer by name and uses 10.
    world.engine().layers().set_name(10, "RagdollLayer");
    const Character c = character({.ragdoll = true});
    world.step();

    std::vector<platform::RigidBody*> bodies;
    std::vector<platform::Collider*> colliders;
    Transform& skeleton = *c.root->transform().child(0);
    skeleton.game_object().get_components_in_children(bodies);
    skeleton.game_object().get_components_in_children(colliders);
    // The hips plus the eleven bones that have a joint to a parent body.
    EXPECT_EQ(bodies.size(), 12u);
    // There can be more colliders than bodies: a foot, for one, has a collider but no body of its
    // own.
    EXPECT_GE(colliders.size(), bodies.size());

    float mass = 0.0f;
    for (platform::RigidBody* body : bodies) {
        EXPECT_TRUE(body->is_kinematic()) << body->name();
        mass += body->mass();
    }
    EXPECT_NEAR(mass, 70.0f, 0.5f);
    for (platform::Collider* collider : colliders)
        EXPECT_FALSE(collider->enabled()) << collider->name();
    // Covers every bone, including those without a body, such as the neck and toes.
    for (HumanBone bone : all_bones())
        EXPECT_EQ(c.bone(bone).game_object().layer(), 10) << platform::human_bone_name(bone);
    EXPECT_EQ(c.root->layer(), 0) << "the root keeps its own layer";
}

TEST_F(HumanoidTest, RagdollJointsJoinEachBoneToItsParentsBody) {
    const Character c = character({.ragdoll = true});
    struct Case {
        HumanBone child;
        HumanBone parent_body;
        bool hinge;
    };
    // One row for each body except the hips, which start the chain and so have no joint.
    const Case cases[] = {
        {HumanBone::spine, HumanBone::hips, false},
        {HumanBone::chest, HumanBone::spine, false},
        {HumanBone::head, HumanBone::chest, false},  // across the neck, which has no body
        {HumanBone::left_upper_arm, HumanBone::chest, false},
        {HumanBone::right_upper_arm, HumanBone::chest, false},
        {HumanBone::left_lower_arm, HumanBone::left_upper_arm, true},
        {HumanBone::right_lower_arm, HumanBone::right_upper_arm, true},
        {HumanBone::left_upper_leg, HumanBone::hips, false},
        {HumanBone::right_upper_leg, HumanBone::hips, false},
        {HumanBone::left_lower_leg, HumanBone::left_upper_leg, true},
        {HumanBone::right_lower_leg, HumanBone::right_upper_leg, true},
    };
    for (const Case& k : cases) {
        const std::string name(platform::human_bone_name(k.child));
        GameObject& bone = c.bone(k.child).game_object();
        auto* joint = bone.get_component<platform::Joint>();
        ASSERT_NE(joint, nullptr) << name;
        // The two casts check opposite outcomes, so a joint that is neither type fails whichever
        // kind the row expects.
        EXPECT_EQ(dynamic_cast<platform::HingeJoint*>(joint) != nullptr, k.hinge) << name;
        EXPECT_EQ(dynamic_cast<platform::ConeTwistJoint*>(joint) != nullptr, !k.hinge) << name;
        EXPECT_EQ(joint->connected_body.get(),
                  c.bone(k.parent_body).game_object().get_component<platform::RigidBody>())
            << name;
    }
    EXPECT_EQ(c.bone(HumanBone::hips).game_object().get_component<platform::Joint>(), nullptr);
    // Hands and feet collide as part of the forearm's and shin's bodies.
    auto* foot = c.bone(HumanBone::left_foot).game_object().get_component<platform::BoxCollider>();
    ASSERT_NE(foot, nullptr);
    // Ragdoll colliders are built disabled, so this one is switched on before asking which body it
    // belongs to.
    foot->set_enabled(true);
    EXPECT_EQ(foot->attached_rigid_body(),
              c.bone(HumanBone::left_lower_leg).game_object().get_component<platform::RigidBody>());
}

TEST_F(HumanoidTest, RagdollLayerIsNamedWhenTheProjectHasNone) {
    auto& layers = world.engine().layers();
    // No layer has the name yet, so the preferred index is taken and named as a side effect.
    EXPECT_EQ(platform::ragdoll_layer_index(12), 12);
    EXPECT_EQ(layers.index("RagdollLayer"), 12);
    EXPECT_EQ(platform::ragdoll_layer_index(20), 12) << "an existing name wins";

    // The first world still has its RagdollLayer at 12, so the -1 below shows that the call looks
    // at this newer world.
    test_support::TestWorld other;
    // Every layer from 8 up gets a name, which leaves none there to claim; the result is then -1,
    // not a layer taken from another use.
    for (int layer = 8; layer < platform::k_layer_count; ++layer)
        other.engine().layers().set_name(layer, "taken" + std::to_string(layer));
    EXPECT_EQ(platform::ragdoll_layer_index(-1), -1);
}

TEST_F(HumanoidTest, FallingRagdollStaysInOnePiece) {
    const Character c = character({.ragdoll = true}, Vec3(0.0f, 0.5f, 0.0f));
    // Lets the animated pose reach the bones before the bodies are freed.
    world.step();
    std::vector<platform::RigidBody*> bodies;
    std::vector<platform::Collider*> colliders;
    c.root->transform().child(0)->game_object().get_components_in_children(bodies);
    c.root->transform().child(0)->game_object().get_components_in_children(colliders);
    for (platform::RigidBody* body : bodies)
        body->set_is_kinematic(false);
    for (platform::Collider* collider : colliders)
        collider->set_enabled(true);
    world.run_for(0.5f);

    const Vec3 hips = c.bone(HumanBone::hips).position();
    // The hips start at 0.95 + 0.5 = 1.45, so they must drop by more than half a metre. Free fall
    // at 9.81 m/s² covers about 1.2 m in this time, which leaves a wide margin.
    EXPECT_LT(hips.y, 1.45f - 0.5f) << "it falls";
    for (HumanBone bone : {HumanBone::head, HumanBone::left_hand, HumanBone::right_foot}) {
        const Vec3 p = c.bone(bone).position();
        // Checked separately so that a simulation that has blown up is told apart from a limb that
        // has merely drifted away.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(glm::length(p - hips), 1.2f) << platform::human_bone_name(bone) << " stays joined";
    }
}

// A character standing on the ground with its own capsule: the 12 bone bodies take no part in the
// simulation until the ragdoll starts; then they start where the animation put them, at rest, and
// never meet the capsule (the layer matrix keeps them apart).
TEST_F(HumanoidTest, RagdollBodiesJoinTheSimulationOnlyWhenTheRagdollStarts) {
    world.engine().layers().set_name(10, "RagdollLayer");
    // Pairs the ragdoll layer with layer 9, which the root is given below. The capsule encloses
    // the bones, so without this the freed bodies would start in contact with it.
    physics.set_layer_collision(10, 9, false);
    GameObject& ground = world.create("ground");
    // The box is 1 high, so a centre at -0.5 puts its top at 0, level with the soles.
    ground.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
    ground.add_component<platform::BoxCollider>().set_size(Vec3(20.0f, 1.0f, 20.0f));
    const Character c = character({.ragdoll = true});
    c.root->set_layer(9);
    auto& capsule = c.root->add_component<platform::CapsuleCollider>();
    capsule.set_radius(0.3f);
    capsule.set_height(1.8f);
    // Half of the 1.8 height, so the capsule reaches from the soles to the crown.
    capsule.set_center(Vec3(0.0f, 0.9f, 0.0f));
    auto& root_body = c.root->add_component<platform::RigidBody>();
    root_body.set_freeze_rotation(true);
    world.step(10);
    // The ground has a collider but no body, and the twelve kinematic bone bodies must not count
    // either.
    EXPECT_EQ(physics.simulated_body_count(), 1) << "only the capsule's body while animated";

    // Bodies that kept the place where they were built would now start about 3 m off and fail the
    // distance check.
    c.root->transform().set_position(Vec3(3.0f, 0.0f, 1.0f));  // a pooled character placed elsewhere
    world.step();
    std::vector<platform::RigidBody*> bodies;
    std::vector<platform::Collider*> colliders;
    c.root->transform().child(0)->game_object().get_components_in_children(bodies);
    c.root->transform().child(0)->game_object().get_components_in_children(colliders);
    // Filled in the same order as `bodies`, so index i means the same bone in the loop at the end.
    std::vector<Vec3> animated;
    for (platform::RigidBody* body : bodies)
        animated.push_back(body->transform().position());
    // Keeps the root from falling or being pushed while the bones are simulated.
    root_body.set_is_kinematic(true);
    for (platform::Collider* collider : colliders)
        collider->set_enabled(true);
    for (platform::RigidBody* body : bodies)
        body->set_is_kinematic(false);
    world.step();
    // The twelve bone bodies plus the root's.
    EXPECT_EQ(physics.simulated_body_count(), 13);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_LT(glm::length(bodies[i]->transform().position() - animated[i]), 0.05f) << bodies[i]->name();
        // One step of gravity adds only about 0.16 m/s (9.81 / 60), so the limit allows the fall
        // but not a shove from overlapping colliders or a jump from an old position.
        EXPECT_LT(glm::length(bodies[i]->velocity()), 1.0f) << bodies[i]->name() << ": no kick on the way in";
    }
}

}  // namespace
}  // namespace humanoid_test
