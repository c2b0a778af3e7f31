#pragma once
// Proportions of the built skeleton for a 1.8 m adult standing with its soles at y = 0, arms hanging.
// Every bone's rest rotation is the identity, so a pose is just local rotations (and the hips' offset).

#include <array>

#include "platform/humanoid/human_bone.h"
#include "platform/math/types.h"

namespace platform {

enum class BoneShape { none, box, capsule, sphere };
enum class BoneJoint { none, cone_twist, hinge };

struct BonePiece {
    HumanBone bone;
    int parent;       // index of the parent bone, -1 for the skeleton object
    Vec3 offset;      // local position under the parent, metres
    Vec3 centre;      // of the limb's drawn box and its collider, local
    Vec3 size;        // full size of the drawn box; capsules run along Y with radius size.x / 2
    BoneShape shape;  // ragdoll collider; none = drawn only
    float mass;       // kg of a 70 kg body; 0 = no body of its own (its collider joins the parent's body)
    BoneJoint joint;  // to the nearest ancestor with a body
    Vec3 twist_axis;  // local; along the limb
    Vec3 limits;      // cone-twist: swing1, swing2, twist; hinge: min, max (degrees)
    bool skin;        // drawn in the skin colour
    // Cone-twist: the middle of the forward-back swing, degrees forwards of the rest pose (a limb
    // reaches further forwards than backwards).
    float swing_centre = 0.0f;
};

inline constexpr float k_reference_height = 1.8f;
inline constexpr float k_reference_mass = 70.0f;

const std::array<BonePiece, k_human_bone_count>& skeleton_layout();

}  // namespace platform
