#pragma once
// The procedural pose: local bone rotations from the animator's current state and parameters. A pure
// function of its input, so the same state, time and parameters always give the same pose.
//
// Angles follow the engine's rotation convention (right-handed about +X, +Y, +Z): a positive rotation
// about +X tips an upright bone's top forwards and swings a hanging limb backwards.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/humanoid/human_bone.h"
#include "platform/math/types.h"

namespace platform {

struct AnimationEvent;

// What a state shows, from its name and tag (see classify_state).
enum class PoseKind { locomotion, melee, reaction, knockdown, get_up, sitting, flying };
enum class AimMode { none, short_guns, big_guns };

// A blow at normalised clip time `time`, struck with a hand or a foot.
struct Strike {
    float time = 0.5f;
    HumanBone limb = HumanBone::right_hand;
};

inline constexpr std::size_t k_max_strikes = 8;

struct PoseInput {
    PoseKind kind = PoseKind::locomotion;
    float normalized_time = 0.0f;  // of the current state; grows past 1 on loops
    float forward = 0.0f;          // "Forward": 0 idle, 0.5 walk, 1 run
    float turn = 0.0f;             // "Turn": -1 left .. 1 right
    float jump = 0.0f;             // "Jump": vertical speed while airborne, > 0 rising
    bool on_ground = true;
    bool crouch = false;
    bool dead = false;        // "Death": lies on the back whatever the state
    bool from_belly = false;  // a get-up or knockdown that starts face down
    AimMode aim = AimMode::none;
    bool reloading = false;  // an upper-body layer is in a reload state: the gun comes down to the other hand
    std::array<Strike, k_max_strikes> strikes{};
    std::size_t strike_count = 0;
};

struct Pose {
    std::array<Quat, k_human_bone_count> rotation;  // local, per bone
    Vec3 hips_offset{0.0f};                         // added to the hips' rest position, metres
};

// Sitting ("Sit", "drive", "In_Car"), flying ("Fly"), get-ups ("GetUp", "Get_Up", "StandUp"),
// knockdowns ("KO", "Death", "Dead", "Down"), hit reactions ("Hit_..."), blows ("Combo", "Punch",
// "Kick", "Melee", "Attack" in the name or tag), else locomotion. Reactions are tested before blows:
// "Hit_Mid_Kick_Right_Weak" is a reaction to a kick, not a kick.
PoseKind classify_state(std::string_view name, std::string_view tag);

// The blows of a clip from its event names: "Punch" strikes with a hand, "Kick" with a foot, "Left" or
// "left" picks the left limb (else the right). Swing sounds ("...Sound...") are not blows. At most
// out.size() are written; returns the count.
std::size_t strikes_from_events(const std::vector<AnimationEvent>& events, std::span<Strike> out);
// One blow at mid clip when a clip names none: the limb from the state's name.
Strike strike_from_name(std::string_view state_name);

void compute_pose(const PoseInput& input, float height_scale, Pose& out);

}  // namespace platform
