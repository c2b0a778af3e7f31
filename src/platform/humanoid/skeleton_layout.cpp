#include "platform/humanoid/skeleton_layout.h"

namespace platform {

namespace {

constexpr Vec3 k_up_axis{0.0f, 1.0f, 0.0f};
constexpr Vec3 k_down_axis{0.0f, -1.0f, 0.0f};
constexpr int k_hips = 0, k_spine = 1, k_chest = 2, k_neck = 3;

using B = HumanBone;
using S = BoneShape;
using J = BoneJoint;

// The right side is the left one mirrored across the body's middle (x to -x).
constexpr BonePiece mirrored(BonePiece left, HumanBone bone, int parent) {
    left.bone = bone;
    left.parent = parent;
    left.offset.x = 0.0f - left.offset.x;  // not -x: a centred bone keeps +0
    left.centre.x = 0.0f - left.centre.x;
    return left;
}

// Hinge limits are right-handed about +X: a positive angle swings a hanging limb backwards, so knees
// bend in [0, 140] and elbows in [-140, 0].
// clang-format off
constexpr BonePiece k_left_shoulder = {B::left_shoulder, k_chest, {-0.07f, 0.19f, 0}, {-0.06f, 0, 0}, {0.12f, 0.07f, 0.07f}, S::none, 0, J::none, k_down_axis, {}, false};
constexpr BonePiece k_left_upper_arm = {B::left_upper_arm, 5, {-0.12f, 0, 0}, {0, -0.14f, 0}, {0.09f, 0.28f, 0.09f}, S::capsule, 2.5f, J::cone_twist, k_down_axis, {70, 70, 45}, false};
constexpr BonePiece k_left_lower_arm = {B::left_lower_arm, 6, {0, -0.28f, 0}, {0, -0.125f, 0}, {0.08f, 0.25f, 0.08f}, S::capsule, 2.0f, J::hinge, k_down_axis, {-140, 0, 0}, false};
constexpr BonePiece k_left_hand = {B::left_hand, 7, {0, -0.25f, 0}, {0, -0.08f, 0}, {0.07f, 0.16f, 0.05f}, S::box, 0, J::none, k_down_axis, {}, true};
constexpr BonePiece k_left_upper_leg = {B::left_upper_leg, k_hips, {-0.10f, -0.05f, 0}, {0, -0.21f, 0}, {0.15f, 0.42f, 0.15f}, S::capsule, 8.0f, J::cone_twist, k_down_axis, {60, 30, 20}, false};
constexpr BonePiece k_left_lower_leg = {B::left_lower_leg, 13, {0, -0.42f, 0}, {0, -0.20f, 0}, {0.12f, 0.40f, 0.12f}, S::capsule, 5.5f, J::hinge, k_down_axis, {0, 140, 0}, false};
constexpr BonePiece k_left_foot = {B::left_foot, 14, {0, -0.40f, 0}, {0, -0.04f, 0.03f}, {0.09f, 0.08f, 0.20f}, S::box, 0, J::none, k_down_axis, {}, false};
constexpr BonePiece k_left_toes = {B::left_toes, 15, {0, -0.04f, 0.13f}, {0, -0.02f, 0.03f}, {0.09f, 0.04f, 0.06f}, S::none, 0, J::none, k_down_axis, {}, false};

constexpr std::array<BonePiece, k_human_bone_count> k_layout = {{
    {B::hips, -1, {0, 0.95f, 0}, {0, 0, 0}, {0.30f, 0.18f, 0.20f}, S::box, 10.5f, J::none, k_up_axis, {}, false},
    {B::spine, k_hips, {0, 0.10f, 0}, {0, 0.10f, 0}, {0.28f, 0.20f, 0.18f}, S::box, 6.5f, J::cone_twist, k_up_axis, {20, 20, 15}, false},
    {B::chest, k_spine, {0, 0.20f, 0}, {0, 0.12f, 0}, {0.34f, 0.24f, 0.21f}, S::box, 11.5f, J::cone_twist, k_up_axis, {15, 15, 10}, false},
    {B::neck, k_chest, {0, 0.24f, 0}, {0, 0.05f, 0}, {0.09f, 0.10f, 0.09f}, S::none, 0, J::none, k_up_axis, {}, true},
    {B::head, k_neck, {0, 0.10f, 0}, {0, 0.10f, 0}, {0.22f, 0.24f, 0.22f}, S::sphere, 5.5f, J::cone_twist, k_up_axis, {30, 30, 40}, true},
    k_left_shoulder,
    k_left_upper_arm,
    k_left_lower_arm,
    k_left_hand,
    mirrored(k_left_shoulder, B::right_shoulder, k_chest),
    mirrored(k_left_upper_arm, B::right_upper_arm, 9),
    mirrored(k_left_lower_arm, B::right_lower_arm, 10),
    mirrored(k_left_hand, B::right_hand, 11),
    k_left_upper_leg,
    k_left_lower_leg,
    k_left_foot,
    k_left_toes,
    mirrored(k_left_upper_leg, B::right_upper_leg, k_hips),
    mirrored(k_left_lower_leg, B::right_lower_leg, 17),
    mirrored(k_left_foot, B::right_foot, 18),
    mirrored(k_left_toes, B::right_toes, 19),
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
