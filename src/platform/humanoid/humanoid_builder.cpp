/*
 * Creates the bone objects described by the layout table and, on request, their meshes, bodies,
 * colliders and joints. build_humanoid settles the layer, makes an inactive "skeleton" object and
 * walks the layout once, finishing each bone before the next. It then adds the Humanoid to the
 * root, binds the bones, captures the rest pose and switches the skeleton on. The bones and bodies
 * arrays share the layout's index, and a piece's parent must come earlier in the layout than the
 * piece itself.
 */
#include "platform/humanoid/humanoid_builder.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/humanoid/skeleton_layout.h"
#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/math/rotation.h"
#include "platform/physics/joint.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

namespace {

constexpr std::string_view k_ragdoll_layer_name = "RagdollLayer";
constexpr int k_first_free_layer = 8;  // 0..7 are the engine's defaults by convention

// Relies on the enum's order: everything from left_upper_leg to the end is part of a leg. The hips
// come first in the enum, so they are tested separately.
bool is_lower_body(HumanBone bone) {
    return bone_index(bone) >= bone_index(HumanBone::left_upper_leg) || bone == HumanBone::hips;
}

// The mesh gets an object of its own because the piece's size goes into the local scale. On the
// bone itself that scale would stretch every bone below it.
void add_mesh(Scene& scene, Transform& bone, const BonePiece& piece, float scale,
              const HumanoidBuild& options) {
    GameObject& mesh = scene.create_object(std::string(human_bone_name(piece.bone)) + "_mesh", &bone);
    // Copied from the bone, so the bone's layer has to be set before this is called.
    mesh.set_layer(bone.game_object().layer());
    mesh.transform().set_local_position(piece.centre * scale);
    mesh.transform().set_local_scale(piece.size * scale);
    MeshRenderer& renderer = mesh.add_component<MeshRenderer>();
    renderer.mesh = piece.shape == BoneShape::sphere ? PrimitiveMesh::sphere : PrimitiveMesh::box;
    renderer.colour = piece.skin                  ? options.skin_colour
                      : is_lower_body(piece.bone) ? options.legs_colour
                                                  : options.colour;
}

void add_collider(GameObject& bone, const BonePiece& piece, float scale) {
    Collider* collider = nullptr;
    switch (piece.shape) {
        case BoneShape::none:
            // Leaves before the line at the end, which needs a collider to switch off.
            return;
        case BoneShape::box: {
            auto& box = bone.add_component<BoxCollider>();
            box.set_size(piece.size * scale);
            box.set_center(piece.centre * scale);
            collider = &box;
            break;
        }
        case BoneShape::capsule: {
            auto& capsule = bone.add_component<CapsuleCollider>();
            capsule.set_direction(CapsuleCollider::y_axis);
            // The piece's size holds full extents, so x is a diameter: 0.1 at scale 1 gives a
            // radius of 0.05. z is not used for a capsule.
            capsule.set_radius(0.5f * piece.size.x * scale);
            capsule.set_height(piece.size.y * scale);
            capsule.set_center(piece.centre * scale);
            collider = &capsule;
            break;
        }
        case BoneShape::sphere: {
            auto& sphere = bone.add_component<SphereCollider>();
            sphere.set_radius(0.5f * piece.size.x * scale);
            sphere.set_center(piece.centre * scale);
            collider = &sphere;
            break;
        }
    }
    collider->set_enabled(false);  // the character's own capsule carries it while animated
}

// Goes on the child bone and links it to parent_body. The limits are read by joint type: two
// swings and a twist for a cone, minimum and maximum angle for a hinge, which leaves z unused.
void add_joint(GameObject& bone, const BonePiece& piece, RigidBody& parent_body) {
    Joint* joint = nullptr;
    if (piece.joint == BoneJoint::cone_twist) {
        auto& cone = bone.add_component<ConeTwistJoint>();
        cone.swing1_limit = piece.limits.x;
        cone.swing2_limit = piece.limits.y;
        cone.twist_limit = piece.limits.z;
        cone.swing1_centre = piece.swing_centre;
        cone.swing_axis = Vec3(0.0f, 0.0f, 1.0f);
        joint = &cone;
    } else if (piece.joint == BoneJoint::hinge) {
        auto& hinge = bone.add_component<HingeJoint>();
        hinge.min_angle = piece.limits.x;
        hinge.max_angle = piece.limits.y;
        joint = &hinge;
    } else {
        return;
    }
    joint->connected_body = &parent_body;
    joint->anchor = Vec3(0.0f);
    // twist_axis changes its role with the type. A hinge turns about X and takes it as the swing
    // axis; a cone takes it as the main axis and has Z as the swing axis from above.
    if (piece.joint == BoneJoint::hinge) {
        joint->axis = Vec3(1.0f, 0.0f, 0.0f);
        joint->swing_axis = piece.twist_axis;
    } else {
        joint->axis = piece.twist_axis;
    }
    // Comes last, once the body, the anchor and both axes are set.
    joint->refresh();
}

}  // namespace

// Tries the layer that already has the name, then the preferred one if it is in range and unnamed,
// then the first unnamed one. Naming a layer is a lasting side effect: later calls find it by name
// and ignore their own preference, so all ragdolls share it.
int ragdoll_layer_index(int preferred) {
    LayerTable& layers = engine().layers();
    const int named = layers.index(k_ragdoll_layer_name);
    if (named >= 0) return named;
    if (preferred >= 0 && preferred < k_layer_count && layers.name(preferred).empty()) {
        layers.set_name(preferred, std::string(k_ragdoll_layer_name));
        return preferred;
    }
    for (int layer = k_first_free_layer; layer < k_layer_count; ++layer) {
        if (layers.name(layer).empty()) {
            layers.set_name(layer, std::string(k_ragdoll_layer_name));
            return layer;
        }
    }
    return -1;
}

Humanoid& build_humanoid(GameObject& root, const HumanoidBuild& options) {
    if (Humanoid* existing = root.get_component<Humanoid>()) {
        log_warning("humanoid: " + quoted_for_log(root.name()) +
                    " already has a skeleton; not building another");
        return *existing;
    }
    Scene& scene = root.scene();
    // Lengths and masses scale separately: a height of 0.9 halves the bones but leaves the mass to
    // options.mass.
    const float scale = (options.height > 0.0f ? options.height : k_reference_height) / k_reference_height;
    const float mass_scale = (options.mass > 0.0f ? options.mass : k_reference_mass) / k_reference_mass;

    int layer = root.layer();
    if (options.ragdoll) {
        const int ragdoll = ragdoll_layer_index(options.ragdoll_layer);
        if (ragdoll >= 0) {
            layer = ragdoll;
        } else {
            log_warning("humanoid: no free layer for \"RagdollLayer\"; ragdoll of " +
                        quoted_for_log(root.name()) + " stays on the root's layer");
        }
    }

    // Built switched off, so bodies, colliders and joints wake with their settings in place.
    GameObject& skeleton = scene.create_object("skeleton", &root.transform());
    skeleton.set_active(false);
    skeleton.transform().set_as_first_sibling();
    skeleton.set_layer(layer);

    const auto& layout = skeleton_layout();
    std::array<Transform*, k_human_bone_count> bones{};
    std::array<RigidBody*, k_human_bone_count> bodies{};
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const BonePiece& piece = layout[i];
        // The parent's transform is dereferenced here, so it must have been filled in by an
        // earlier pass.
        Transform& parent =
            piece.parent < 0 ? skeleton.transform() : *bones[static_cast<std::size_t>(piece.parent)];
        GameObject& bone = scene.create_object(std::string(human_bone_name(piece.bone)), &parent);
        bone.set_layer(layer);
        bone.transform().set_local_position(piece.offset * scale);
        bones[i] = &bone.transform();
        if (options.meshes) add_mesh(scene, bone.transform(), piece, scale, options);
        if (!options.ragdoll) continue;

        if (piece.mass > 0.0f) {
            RigidBody& body = bone.add_component<RigidBody>();
            // Keeps is_ragdolled() false, so apply_pose moves the bones until the hips' body is
            // made dynamic.
            body.set_is_kinematic(true);
            body.set_mass(piece.mass * mass_scale);
            bodies[i] = &body;
        }
        add_collider(bone, piece, scale);
        if (piece.joint != BoneJoint::none && bodies[i]) {
            RigidBody* parent_body = nullptr;
            // Climbs to the nearest ancestor with a body, since pieces without mass have none. If
            // a shoulder has no mass, its upper arm is joined to the chest. When no ancestor has a
            // body, the bone gets no joint.
            for (int p = piece.parent; p >= 0 && !parent_body; p = layout[static_cast<std::size_t>(p)].parent)
                parent_body = bodies[static_cast<std::size_t>(p)];
            if (parent_body) add_joint(bone, piece, *parent_body);
        }
    }

    // Bones are bound by the piece's own bone value, not by i, so the layout need not follow the
    // enum's order.
    Humanoid& humanoid = root.add_component<Humanoid>();
    for (std::size_t i = 0; i < layout.size(); ++i)
        humanoid.set_bone(layout[i].bone, bones[i]);
    humanoid.height_scale = scale;
    // Needs the bones bound first and not yet posed: it records the scaled layout offsets as rest
    // positions.
    humanoid.capture_rest_pose();
    skeleton.set_active(true);
    return humanoid;
}

}  // namespace platform
