/*
 * Maps each bone to its name and back through one table indexed by the enum's value, so the two
 * directions agree.
 */
#include "platform/humanoid/human_bone.h"

#include <array>

namespace platform {

namespace {

// Must follow HumanBone's order: entry 5 is left_shoulder because the enum counts it as 5.
// Humanoid also declares its fields under these names.
constexpr std::array<std::string_view, k_human_bone_count> k_names = {
    "hips",       "spine",           "chest",           "neck",
    "head",       "left_shoulder",   "left_upper_arm",  "left_lower_arm",
    "left_hand",  "right_shoulder",  "right_upper_arm", "right_lower_arm",
    "right_hand", "left_upper_leg",  "left_lower_leg",  "left_foot",
    "left_toes",  "right_upper_leg", "right_lower_leg", "right_foot",
    "right_toes",
};

}  // namespace

std::string_view human_bone_name(HumanBone bone) {
    const std::size_t index = bone_index(bone);
    return index < k_names.size() ? k_names[index] : std::string_view();
}

std::optional<HumanBone> human_bone_from_name(std::string_view name) {
    for (std::size_t i = 0; i < k_names.size(); ++i) {
        if (k_names[i] == name) return static_cast<HumanBone>(i);
    }
    return std::nullopt;
}

}  // namespace platform
