#pragma once
// The humanoid bones game code looks up by name. Left is -X, right +X, forward +Z.

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

enum class HumanBone {
    hips,
    spine,
    chest,
    neck,
    head,
    left_shoulder,
    left_upper_arm,
    left_lower_arm,
    left_hand,
    right_shoulder,
    right_upper_arm,
    right_lower_arm,
    right_hand,
    left_upper_leg,
    left_lower_leg,
    left_foot,
    left_toes,
    right_upper_leg,
    right_lower_leg,
    right_foot,
    right_toes,
};

inline constexpr std::size_t k_human_bone_count = 21;

constexpr std::size_t bone_index(HumanBone bone) {
    return static_cast<std::size_t>(bone);
}

// The bone's object name in a built skeleton and its field name on the Humanoid ("left_upper_arm").
std::string_view human_bone_name(HumanBone bone);
// The bone with that name, if any.
std::optional<HumanBone> human_bone_from_name(std::string_view name);

}  // namespace platform
