#pragma once
// Builds a humanoid skeleton under a character's root: "skeleton" as the root's first child, then
// hips -> spine -> chest -> neck -> head, shoulders and arms from the chest, legs from the hips, with
// human proportions and the soles at the root's origin, facing +Z. Optionally a drawn box per limb
// (a sphere for the head) and the ragdoll: a body per main bone (kinematic while animated), a collider
// per limb (off while animated) and joints between the bone bodies, all on "RagdollLayer".

#include "platform/humanoid/humanoid.h"
#include "platform/math/types.h"

namespace platform {

class GameObject;

struct HumanoidBuild {
    float height = 1.8f;  // metres, soles to crown; <= 0 reads as 1.8
    bool meshes = true;
    Vec4 colour{0.25f, 0.35f, 0.6f, 1.0f};  // torso and arms
    Vec4 legs_colour{0.2f, 0.2f, 0.25f, 1.0f};
    Vec4 skin_colour{0.85f, 0.67f, 0.55f, 1.0f};  // head, neck, hands
    bool ragdoll = false;
    float mass = 70.0f;  // kg over all bone bodies; <= 0 reads as 70
    // When no layer is named "RagdollLayer": this unnamed layer gets the name (-1: the first unnamed
    // layer from 8 up). Without a free layer the bones stay on the root's layer, with a log line.
    int ragdoll_layer = -1;
};

// The root's Humanoid. A root that already has one is left as it is (one skeleton per character).
Humanoid& build_humanoid(GameObject& root, const HumanoidBuild& options = {});

// The layer ragdoll bones go on, naming it as build_humanoid does; -1 when none is free.
int ragdoll_layer_index(int preferred);

}  // namespace platform
