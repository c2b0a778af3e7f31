#include "platform/humanoid/skeleton_layout.h"

namespace platform {

namespace {

constexpr Vec3 k_up_axis{0.0f, 1.0f, 0.0f};
constexpr Vec3 k_down_axis{0.0f, -1.0f, 0.0f};
using B = HumanBone;
using S = BoneShape;
using J = BoneJoint;

// A parent named by its bone, so the static check below can tell a wrong parent from a right one.
constexpr int at(HumanBone bone) {
    return static_cast<int>(bone_index(bone));
}

// The right side is the left one mirrored across the body's middle (x to -x).
constexpr BonePiece mirrored(BonePiece left, HumanBone bone, int parent) {
    left.bone = bone;
    left.parent = parent;
    left.offset.x = 0.0f - left.offset.x;  // not -x: a centred bone keeps +0
    left.centre.x = 0.0f - left.centre.x;
    return left;
}

// Hinge limits are the bone's turn against its parent, right-handed about +X: a positive angle swings a
// hanging limb backwards, so knees bend in [0, 140] and elbows in [-140, 0], as the animated poses bend
// them. Cone swings lean forwards by `swing_centre`: an upper arm goes 100 degrees forwards and 60 back,
// the head 50 down and 30 up. The thigh's cone stays upright (60 each way): leaned, its limit kicked the
// shin hard enough at the fall's first impacts to push the knee past its hinge.
// clang-format off
constexpr BonePiece k_left_shoulder = {B::left_shoulder, at(B::chest), {-0.07f, 0.19f, 0}, {-0.06f, 0, 0}, {0.12f, 0.07f, 0.07f}, S::none, 0, J::none, k_down_axis, {}, false};
constexpr BonePiece k_left_upper_arm = {B::left_upper_arm, at(B::left_shoulder), {-0.12f, 0, 0}, {0, -0.14f, 0}, {0.09f, 0.28f, 0.09f}, S::capsule, 2.5f, J::cone_twist, k_down_axis, {80, 70, 45}, false, 20};
constexpr BonePiece k_left_lower_arm = {B::left_lower_arm, at(B::left_upper_arm), {0, -0.28f, 0}, {0, -0.125f, 0}, {0.08f, 0.25f, 0.08f}, S::capsule, 2.0f, J::hinge, k_down_axis, {-140, 0, 0}, false};
constexpr BonePiece k_left_hand = {B::left_hand, at(B::left_lower_arm), {0, -0.25f, 0}, {0, -0.08f, 0}, {0.07f, 0.16f, 0.05f}, S::box, 0, J::none, k_down_axis, {}, true};
constexpr BonePiece k_left_upper_leg = {B::left_upper_leg, at(B::hips), {-0.10f, -0.05f, 0}, {0, -0.21f, 0}, {0.15f, 0.42f, 0.15f}, S::capsule, 8.0f, J::cone_twist, k_down_axis, {60, 30, 20}, false};
constexpr BonePiece k_left_lower_leg = {B::left_lower_leg, at(B::left_upper_leg), {0, -0.42f, 0}, {0, -0.20f, 0}, {0.12f, 0.40f, 0.12f}, S::capsule, 5.5f, J::hinge, k_down_axis, {0, 140, 0}, false};
constexpr BonePiece k_left_foot = {B::left_foot, at(B::left_lower_leg), {0, -0.40f, 0}, {0, -0.04f, 0.03f}, {0.09f, 0.08f, 0.20f}, S::box, 0, J::none, k_down_axis, {}, false};
constexpr BonePiece k_left_toes = {B::left_toes, at(B::left_foot), {0, -0.04f, 0.13f}, {0, -0.02f, 0.03f}, {0.09f, 0.04f, 0.06f}, S::none, 0, J::none, k_down_axis, {}, false};

constexpr std::array<BonePiece, k_human_bone_count> k_layout = {{
    {B::hips, -1, {0, 0.95f, 0}, {0, 0, 0}, {0.30f, 0.18f, 0.20f}, S::box, 10.5f, J::none, k_up_axis, {}, false},
    {B::spine, at(B::hips), {0, 0.10f, 0}, {0, 0.10f, 0}, {0.28f, 0.20f, 0.18f}, S::box, 6.5f, J::cone_twist, k_up_axis, {20, 20, 15}, false},
    {B::chest, at(B::spine), {0, 0.20f, 0}, {0, 0.12f, 0}, {0.34f, 0.24f, 0.21f}, S::box, 11.5f, J::cone_twist, k_up_axis, {15, 15, 10}, false},
    {B::neck, at(B::chest), {0, 0.24f, 0}, {0, 0.05f, 0}, {0.09f, 0.10f, 0.09f}, S::none, 0, J::none, k_up_axis, {}, true},
    {B::head, at(B::neck), {0, 0.10f, 0}, {0, 0.10f, 0}, {0.22f, 0.24f, 0.22f}, S::sphere, 5.5f, J::cone_twist, k_up_axis, {40, 30, 40}, true, 10},
    k_left_shoulder,
    k_left_upper_arm,
    k_left_lower_arm,
    k_left_hand,
    mirrored(k_left_shoulder, B::right_shoulder, at(B::chest)),
    mirrored(k_left_upper_arm, B::right_upper_arm, at(B::right_shoulder)),
    mirrored(k_left_lower_arm, B::right_lower_arm, at(B::right_upper_arm)),
    mirrored(k_left_hand, B::right_hand, at(B::right_lower_arm)),
    k_left_upper_leg,
    k_left_lower_leg,
    k_left_foot,
    k_left_toes,
    mirrored(k_left_upper_leg, B::right_upper_leg, at(B::hips)),
    mirrored(k_left_lower_leg, B::right_lower_leg, at(B::right_upper_leg)),
    mirrored(k_left_foot, B::right_foot, at(B::right_lower_leg)),
    mirrored(k_left_toes, B::right_toes, at(B::right_foot)),
}};
// clang-format on

constexpr bool layout_in_enum_order() {
    for (std::size_t i = 0; i < k_layout.size(); ++i) {
        if (bone_index(k_layout[i].bone) != i) return false;
        if (k_layout[i].parent >= static_cast<int>(i)) return false;  // parents come first
    }
    return true;
}
static_assert(layout_in_enum_order());

}  // namespace

const std::array<BonePiece, k_human_bone_count>& skeleton_layout() {
    return k_layout;
}

}  // namespace platform
