/*
 * Adds a humanoid's skeleton to the plan, so that paths and overrides can name its bones before
 * any object exists. plan_skeleton walks the skeleton layout once, hangs each bone under its
 * parent, and adds mesh nodes and ragdoll components as the options ask. Only the structure is
 * planned here: nodes, names and component types, each marked as generated. Sizes, masses and
 * colours are not written.
 */
#include "platform/scene_file/detail/skeleton_plan.h"

#include <array>

#include "platform/humanoid/human_bone.h"
#include "platform/humanoid/humanoid.h"
#include "platform/humanoid/skeleton_layout.h"
#include "platform/physics/joint.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace platform::scene_file {
namespace {

// The scratch instance lets references be type-checked against this component just like one
// written in the file. The type is kept by address and must outlive the plan.
std::unique_ptr<PlanComponent> generated_component(const TypeInfo& type, PlanNode& node) {
    auto component = std::make_unique<PlanComponent>();
    component->type = &type;
    component->node = &node;
    component->generated = true;
    component->scratch = type.create();
    return component;
}

// Sets the link to the parent only; the caller must still move the node into the parent's
// children.
std::unique_ptr<PlanNode> generated_node(std::string name, PlanNode& parent) {
    auto node = std::make_unique<PlanNode>();
    node->name = std::move(name);
    node->generated = true;
    node->parent = &parent;
    return node;
}

}  // namespace

void plan_skeleton(PlanNode& root, const HumanoidBuild& options) {
    auto skeleton = generated_node("skeleton", root);
    // Taken before the move below. Moving the unique_ptr does not move the node, so the pointer
    // stays good.
    PlanNode* skeleton_node = skeleton.get();
    root.children.insert(root.children.begin(), std::move(skeleton));
    const auto& layout = skeleton_layout();
    // Both arrays are indexed by position in the layout, not by bone value, because piece.parent
    // is such a position.
    std::array<PlanNode*, k_human_bone_count> bones{};
    std::array<bool, k_human_bone_count> has_body{};
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const BonePiece& piece = layout[i];
        // A negative parent means the bone hangs directly under "skeleton". Otherwise the parent
        // must come earlier in the layout, or its entry here would still be null.
        PlanNode& parent = piece.parent < 0 ? *skeleton_node : *bones[static_cast<std::size_t>(piece.parent)];
        auto bone = generated_node(std::string(human_bone_name(piece.bone)), parent);
        bones[i] = bone.get();
        if (options.meshes) {
            // The mesh gets a child node of its own, named after the bone plus "_mesh". It is
            // added before any child bone, since those come later in the layout.
            auto mesh = generated_node(std::string(human_bone_name(piece.bone)) + "_mesh", *bone);
            mesh->components.push_back(generated_component(type_info_of<MeshRenderer>(), *mesh));
            bone->children.push_back(std::move(mesh));
        }
        if (options.ragdoll) {
            // A piece without mass gets no body but can still get a collider below.
            if (piece.mass > 0.0f) {
                bone->components.push_back(generated_component(type_info_of<RigidBody>(), *bone));
                has_body[i] = true;
            }
            if (piece.shape == BoneShape::box) {
                bone->components.push_back(generated_component(type_info_of<BoxCollider>(), *bone));
            } else if (piece.shape == BoneShape::capsule) {
                bone->components.push_back(generated_component(type_info_of<CapsuleCollider>(), *bone));
            } else if (piece.shape == BoneShape::sphere) {
                bone->components.push_back(generated_component(type_info_of<SphereCollider>(), *bone));
            }
            // Looks past ancestors without a body. If bone 0 has one, its child 1 has none and 2
            // under 1 has one, the walk from 2 finds nothing at 1, then the body at 0, so 2 gets
            // its joint. The topmost body finds none and gets no joint.
            bool ancestor_body = false;
            for (int p = piece.parent; p >= 0 && !ancestor_body;
                 p = layout[static_cast<std::size_t>(p)].parent)
                ancestor_body = has_body[static_cast<std::size_t>(p)];
            if (has_body[i] && ancestor_body) {
                if (piece.joint == BoneJoint::cone_twist) {
                    bone->components.push_back(generated_component(type_info_of<ConeTwistJoint>(), *bone));
                } else if (piece.joint == BoneJoint::hinge) {
                    bone->components.push_back(generated_component(type_info_of<HingeJoint>(), *bone));
                }
            }
        }
        // Ownership passes to the parent; bones[i] still points at the node for children to come.
        parent.children.push_back(std::move(bone));
    }
    // Goes in front of the components already planned for the root, so it comes first in their
    // order.
    root.components.insert(root.components.begin(), generated_component(type_info_of<Humanoid>(), root));
}

}  // namespace platform::scene_file
