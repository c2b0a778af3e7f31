/*
 * Computes a whole-body pose from a PoseInput by formula, without sampling any clip. compute_pose
 * picks one routine by PoseKind; it adds degrees to a per-bone table and metres to a hips offset,
 * and the table is turned into quaternions at the end. Most contributions add up, while aiming,
 * strikes and foot levelling overwrite or pull angles and so must run after what they override.
 * The other public functions classify a state and find its blows, which the Humanoid does when the
 * state changes. Nothing is kept between calls.
 */
#include "platform/humanoid/humanoid_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/animation/animator_controller.h"

namespace platform {

namespace {

using B = HumanBone;

constexpr float k_two_pi = 2.0f * k_pi;
constexpr float k_rest_hips_height = 0.95f;  // at 1.8 m
constexpr float k_lying_hips_height = 0.12f;
constexpr float k_seated_hips_height = 0.5f;
constexpr float k_crouch_drop = 0.37f;        // keeps the feet on the ground at the crouch's knee angles
// A blow at 0.5 therefore shows from 0.28 to 0.72.
constexpr float k_strike_half_width = 0.22f;  // of normalised clip time around the blow

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// Folds case byte by byte. An empty word matches any text.
bool contains_nocase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < word.size() && match; ++j) {
            // The casts matter: std::tolower is undefined for a negative char value.
            match = std::tolower(static_cast<unsigned char>(text[i + j])) ==
                    std::tolower(static_cast<unsigned char>(word[j]));
        }
        if (match) return true;
    }
    return false;
}

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Eases from 0 to 1 with a flat start and end; the edges must differ, as their difference divides.
// smooth(0, 0.3, 0.075) has t = 0.25 and gives about 0.16.
float smooth(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Per-bone angles in degrees, composed as yaw * pitch * roll (the engine's Euler order).
struct Angles {
    // Starts at zero, so a bone that no routine touches ends with the identity rotation, not with
    // last frame's.
    std::array<Vec3, k_human_bone_count> a{};

    Vec3& operator[](B bone) { return a[bone_index(bone)]; }
    // Hanging limbs: a positive angle swings the far end forwards.
    void swing(B bone, float degrees) { (*this)[bone].x -= degrees; }
    // Upright bones: a positive angle tips the top forwards.
    void tip(B bone, float degrees) { (*this)[bone].x += degrees; }
    // A knee folds the shin backwards, hence the opposite sign to swing; an elbow folds the
    // forearm forwards, with the same sign as swing.
    void knee(B lower_leg, float degrees) { (*this)[lower_leg].x += degrees; }
    void elbow(B lower_arm, float degrees) { (*this)[lower_arm].x -= degrees; }
    // Sideways, away from the body's middle, for a left or right limb.
    void spread(B bone, bool left, float degrees) { (*this)[bone].z += left ? -degrees : degrees; }
};

// Lying on the back (sign -1) or the belly (+1), blended in by `amount`.
void lie(Angles& p, Vec3& hips_offset, float sign, float amount, float scale) {
    // Tilting the hips is enough to lay the body down, because the other bones hang from them.
    p.tip(B::hips, 90.0f * sign * amount);
    // The difference from standing is added, not a height set: 0.12 - 0.95 lowers the hips by 0.83
    // m at scale 1 and full amount.
    hips_offset.y += (k_lying_hips_height - k_rest_hips_height) * scale * amount;
    p.spread(B::left_upper_arm, true, 55.0f * amount);
    p.spread(B::right_upper_arm, false, 55.0f * amount);
    p.elbow(B::left_lower_arm, 20.0f * amount);
    p.elbow(B::right_lower_arm, 20.0f * amount);
    p.spread(B::left_upper_leg, true, 8.0f * amount);
    p.spread(B::right_upper_leg, false, 8.0f * amount);
    p.knee(B::left_lower_leg, 10.0f * amount);
    p.knee(B::right_lower_leg, 10.0f * amount);
}

// The sign of in.forward gives the direction and its size, capped at 1, the strength of the
// stride. At zero only breathing, turning and the fixed arm angles remain, plus crouch or jump.
void locomotion(const PoseInput& in, float scale, Angles& p, Vec3& hips_offset) {
    const float amount = clamp01(std::fabs(in.forward));
    const float direction = in.forward < 0.0f ? -1.0f : 1.0f;
    // Folds the time into one cycle: 2.25 becomes 0.25 and -0.25 becomes 0.75.
    const float t = in.normalized_time - std::floor(in.normalized_time);
    const float phase = k_two_pi * t;
    const float s = std::sin(phase);
    const float c = std::cos(phase);
    const float airborne = in.on_ground ? 0.0f : 1.0f;
    // In the air the stride shrinks to 30 percent, from 38 to 11.4 degrees at full speed.
    const float stride = 38.0f * amount * (1.0f - 0.7f * airborne);

    // Legs: the left leg leads at a quarter cycle, the right half a cycle later; a knee bends most
    // while its leg swings through.
    p.swing(B::left_upper_leg, direction * stride * s);
    p.swing(B::right_upper_leg, -direction * stride * s);
    // Walking forwards at full strength with t = 0, the left leg passes the vertical on its way
    // forwards with its knee at 60 degrees, while the right knee stays at 5.
    p.knee(B::left_lower_leg, amount * (5.0f + 55.0f * std::max(0.0f, c)));
    p.knee(B::right_lower_leg, amount * (5.0f + 55.0f * std::max(0.0f, -c)));
    hips_offset.y -= 0.03f * scale * amount * (0.5f + 0.5f * std::cos(2.0f * phase));

    // Arms swing against the legs; the chest counter-turns.
    p.swing(B::left_upper_arm, -0.7f * direction * stride * s);
    p.swing(B::right_upper_arm, 0.7f * direction * stride * s);
    p.elbow(B::left_lower_arm, 10.0f + 35.0f * amount);
    p.elbow(B::right_lower_arm, 10.0f + 35.0f * amount);
    p.spread(B::left_upper_arm, true, 4.0f);
    p.spread(B::right_upper_arm, false, 4.0f);
    p[B::chest].y += 8.0f * amount * s * direction;
    p.tip(B::spine, 6.0f * amount);

    // Leaning into a turn: the top tilts towards the turn's side.
    const float lean = std::clamp(in.turn, -1.0f, 1.0f) * (4.0f + 8.0f * amount);
    // A full turn at full speed leans the spine 12 degrees and the chest 6 more, and the chest
    // inherits the spine's, so the upper body tilts 18. Standing still, the spine's share is 4.
    p[B::spine].z -= lean;
    p[B::chest].z -= 0.5f * lean;

    // Breathing while standing.
    p.tip(B::chest, 1.5f * std::sin(phase) * (1.0f - amount));

    if (in.crouch) {
        hips_offset.y -= k_crouch_drop * scale;
        // Added to the stride, so the legs keep stepping while crouched.
        p.swing(B::left_upper_leg, 70.0f);
        p.swing(B::right_upper_leg, 70.0f);
        p.knee(B::left_lower_leg, 110.0f);
        p.knee(B::right_lower_leg, 110.0f);
        p.tip(B::spine, 20.0f);
        p.swing(B::left_upper_arm, 15.0f);
        p.swing(B::right_upper_arm, 15.0f);
    }
    if (airborne > 0.0f) {
        // A controller without a Jump parameter reads as 0 and so gets 0.8.
        const float tuck = in.jump > 0.0f ? 1.0f : 0.8f;  // legs reach down a little for the landing
        p.swing(B::left_upper_leg, 50.0f * tuck);
        p.swing(B::right_upper_leg, 25.0f * tuck);
        p.knee(B::left_lower_leg, 95.0f * tuck);
        p.knee(B::right_lower_leg, 70.0f * tuck);
        p.spread(B::left_upper_arm, true, 25.0f);
        p.spread(B::right_upper_arm, false, 25.0f);
        p.swing(B::left_upper_arm, 20.0f);
        p.swing(B::right_upper_arm, 20.0f);
    }

    // Keeps the soles roughly level whatever the legs do.
    for (const auto& [upper, lower, foot] :
         {std::array{B::left_upper_leg, B::left_lower_leg, B::left_foot},
          std::array{B::right_upper_leg, B::right_lower_leg, B::right_foot}}) {
        // Assigned last, since it needs the final leg angles. Crouched and standing still, the
        // thigh is at -70 and the knee at 110, which sum to 40, so the foot gets -32.
        p[foot].x = -0.8f * (p[upper].x + p[lower].x);
    }
}

// Expects the arm angles to have been cleared by aim(), so the values here are final ones.
void reload(Angles& p) {
    // The gun held low across the body, the other hand at it, the head bowed to it.
    p.swing(B::right_upper_arm, 25.0f);
    p[B::right_upper_arm].y -= 20.0f;
    p.elbow(B::right_lower_arm, 80.0f);
    p.swing(B::left_upper_arm, 30.0f);
    p[B::left_upper_arm].y += 40.0f;
    p.elbow(B::left_lower_arm, 100.0f);
    p[B::neck].x += 20.0f;
}

// Must run after locomotion: it clears the arms but leaves the legs, spine and foot levelling as
// they are. Reloading outranks the weapon type.
void aim(AimMode mode, bool reloading, Angles& p) {
    // Replaces the arm swing: the arms hold the weapon forwards.
    for (B bone : {B::left_upper_arm, B::right_upper_arm, B::left_lower_arm, B::right_lower_arm})
        p[bone] = Vec3(0.0f);
    if (reloading) {
        reload(p);
        return;
    }
    // The other branch means big_guns, because compute_pose does not call this for none.
    if (mode == AimMode::short_guns) {
        p.swing(B::right_upper_arm, 85.0f);
        // Negative yaw turns the raised right arm inwards and positive yaw the left, which brings
        // the hands together at the weapon.
        p[B::right_upper_arm].y -= 8.0f;
        p.swing(B::left_upper_arm, 70.0f);
        p[B::left_upper_arm].y += 35.0f;
        p.elbow(B::left_lower_arm, 45.0f);
    } else {
        p.swing(B::right_upper_arm, 55.0f);
        p[B::right_upper_arm].y -= 15.0f;
        p.elbow(B::right_lower_arm, 70.0f);
        p.swing(B::left_upper_arm, 75.0f);
        p[B::left_upper_arm].y += 30.0f;
        p.elbow(B::left_lower_arm, 25.0f);
        p[B::chest].y -= 10.0f;
    }
}

void melee(const PoseInput& in, Angles& p) {
    // Clamped, not wrapped: past the clip's end t stays 1, where the guard is 0 and the arms hang
    // down again.
    const float t = clamp01(in.normalized_time);
    // Rises over the first 15 percent, holds at 1 and falls over the last 15.
    const float guard = smooth(0.0f, 0.15f, t) * (1.0f - smooth(0.85f, 1.0f, t));
    p.swing(B::left_upper_arm, 35.0f * guard);
    p.swing(B::right_upper_arm, 35.0f * guard);
    p.elbow(B::left_lower_arm, 110.0f * guard);
    p.elbow(B::right_lower_arm, 110.0f * guard);
    p.knee(B::left_lower_leg, 12.0f * guard);
    p.knee(B::right_lower_leg, 12.0f * guard);
    p.tip(B::spine, 5.0f * guard);

    for (std::size_t i = 0; i < in.strike_count && i < in.strikes.size(); ++i) {
        const Strike& strike = in.strikes[i];
        // For a blow at 0.5, reach is 1 at t = 0.5, 0.5 at t = 0.39 and 0 from 0.22 away; smooth()
        // clamps what would be negative.
        const float reach = smooth(0.0f, 1.0f, 1.0f - std::fabs(t - strike.time) / k_strike_half_width);
        if (reach <= 0.0f) continue;
        // A limb that is neither hand is treated as a foot, the right one unless it is left_foot.
        const bool left = strike.limb == B::left_hand || strike.limb == B::left_foot;
        if (strike.limb == B::left_hand || strike.limb == B::right_hand) {
            const B upper = left ? B::left_upper_arm : B::right_upper_arm;
            const B lower = left ? B::left_lower_arm : B::right_lower_arm;
            // Pulls the arm from wherever it is towards straight ahead: from a guard of -35, a
            // reach of 0.5 gives -61.5. Strikes that overlap act in list order, each starting from
            // the last one's result.
            p[upper].x = mix(p[upper].x, -88.0f, reach);
            p[upper].z = mix(p[upper].z, 0.0f, reach);
            p[lower].x = mix(p[lower].x, 0.0f, reach);
            p[B::chest].y += (left ? 25.0f : -25.0f) * reach;  // the striking shoulder comes forward
        } else {
            const B upper = left ? B::left_upper_leg : B::right_upper_leg;
            const B lower = left ? B::left_lower_leg : B::right_lower_leg;
            const B foot = left ? B::left_foot : B::right_foot;
            p[upper].x = mix(p[upper].x, -85.0f, reach);
            p[lower].x = mix(p[lower].x, 0.0f, reach);
            p[foot].x = mix(p[foot].x, 0.0f, reach);
            p.tip(B::spine, -12.0f * reach);
        }
    }
}

void reaction(const PoseInput& in, Angles& p) {
    // Zero at both ends and 1 half way, so the body returns to neutral and stays there once the
    // clip is over.
    const float flinch = std::sin(k_pi * clamp01(in.normalized_time));
    p.tip(B::spine, -14.0f * flinch);
    p.tip(B::chest, -8.0f * flinch);
    p.tip(B::head, -12.0f * flinch);
    p.swing(B::left_upper_arm, 25.0f * flinch);
    p.swing(B::right_upper_arm, 25.0f * flinch);
    p.elbow(B::left_lower_arm, 40.0f * flinch);
    p.elbow(B::right_lower_arm, 40.0f * flinch);
}

void get_up(const PoseInput& in, float scale, Angles& p, Vec3& hips_offset) {
    const float up = smooth(0.05f, 0.9f, clamp01(in.normalized_time));
    // Starts fully lying, as a finished knockdown on the same side does, so the two join without a
    // jump. Half way up the hips are tilted 45 degrees and each knee is at 125: 5 from lying plus
    // 120.
    lie(p, hips_offset, in.from_belly ? 1.0f : -1.0f, 1.0f - up, scale);
    const float knees = std::sin(k_pi * up);  // knees drawn up half way through
    p.swing(B::left_upper_leg, 80.0f * knees);
    p.swing(B::right_upper_leg, 80.0f * knees);
    p.knee(B::left_lower_leg, 120.0f * knees);
    p.knee(B::right_lower_leg, 120.0f * knees);
    p.tip(B::spine, 30.0f * knees);
}

void sitting(float scale, Angles& p, Vec3& hips_offset) {
    // Lowers the hips by 0.45 m at scale 1. The thighs at 88 and knees at 85 then leave the shins
    // nearly vertical.
    hips_offset.y += (k_seated_hips_height - k_rest_hips_height) * scale;
    p.swing(B::left_upper_leg, 88.0f);
    p.swing(B::right_upper_leg, 88.0f);
    p.knee(B::left_lower_leg, 85.0f);
    p.knee(B::right_lower_leg, 85.0f);
    p.tip(B::spine, -8.0f);
    // Hands on the wheel.
    p.swing(B::left_upper_arm, 40.0f);
    p.swing(B::right_upper_arm, 40.0f);
    p.elbow(B::left_lower_arm, 50.0f);
    p.elbow(B::right_lower_arm, 50.0f);
}

void flying(const PoseInput& in, Angles& p) {
    const float flutter = 6.0f * std::sin(k_two_pi * in.normalized_time);
    p.tip(B::hips, 75.0f);  // body along the flight, head first
    // Tilts the head back against the body's 75 degrees, leaving it 25 forwards of upright.
    p.tip(B::head, -50.0f);
    p.swing(B::left_upper_leg, flutter);
    p.swing(B::right_upper_leg, -flutter);
    p.swing(B::left_upper_arm, -10.0f);
    p.swing(B::right_upper_arm, -10.0f);
    p.spread(B::left_upper_arm, true, 10.0f);
    p.spread(B::right_upper_arm, false, 10.0f);
}

// Single precision on purpose: the pose is redrawn every frame, and the double-precision rotation
// helpers cost most of a crowd's pose time.
Quat turn_about(float degrees, int axis) {
    // Many angles stay exactly zero, so this saves the sine and cosine. The quaternion's w comes
    // first.
    if (degrees == 0.0f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float half = 0.5f * degrees * k_deg_to_rad;
    const float s = std::sin(half);
    const float c = std::cos(half);
    if (axis == 0) return Quat(c, s, 0.0f, 0.0f);
    if (axis == 1) return Quat(c, 0.0f, s, 0.0f);
    return Quat(c, 0.0f, 0.0f, s);
}

}  // namespace

// The first match wins, so the order of the tests matters: "GetUpAfterKO" is get_up and "Punch_KO"
// is knockdown. Names that match nothing are locomotion.
PoseKind classify_state(std::string_view name, std::string_view tag) {
    if (contains(name, "Sit") || contains_nocase(name, "drive") || contains(name, "In_Car"))
        return PoseKind::sitting;
    if (contains(name, "Fly")) return PoseKind::flying;
    if (contains_nocase(name, "GetUp") || contains_nocase(name, "Get_Up") || contains_nocase(name, "StandUp"))
        return PoseKind::get_up;
    if (contains(name, "KO") || contains(name, "Death") || contains(name, "Dead") || contains(name, "Down_"))
        return PoseKind::knockdown;
    if (name.starts_with("Hit_") || name.starts_with("hit_")) return PoseKind::reaction;
    for (std::string_view word : {"Combo", "Punch", "Kick", "Melee", "Attack"}) {
        // The tag counts for melee only: a state named "Jab" with the tag "Attack" is melee.
        if (contains_nocase(name, word) || contains_nocase(tag, word)) return PoseKind::melee;
    }
    return PoseKind::locomotion;
}

// Writes at most out.size() strikes in event order and leaves the other entries untouched, so
// callers must go by the returned count.
std::size_t strikes_from_events(const std::vector<AnimationEvent>& events, std::span<Strike> out) {
    std::size_t count = 0;
    for (const AnimationEvent& event : events) {
        if (count >= out.size()) break;
        const std::string_view name = event.name;
        // Tested first, so "PunchSound" is not taken for a blow.
        if (contains_nocase(name, "sound")) continue;
        const bool kick = contains_nocase(name, "kick");
        if (!kick && !contains_nocase(name, "punch")) continue;
        const bool left = contains_nocase(name, "left");
        Strike& strike = out[count++];
        strike.time = event.time;
        // Kick outranks punch, and without "left" the limb is a right one: "KickLow" is the right
        // foot.
        strike.limb = kick ? (left ? B::left_foot : B::right_foot) : (left ? B::left_hand : B::right_hand);
    }
    return count;
}

Strike strike_from_name(std::string_view state_name) {
    const bool kick = contains_nocase(state_name, "kick");
    const bool left = contains_nocase(state_name, "left");
    Strike strike;
    strike.time = 0.5f;
    strike.limb = kick ? (left ? B::left_foot : B::right_foot) : (left ? B::left_hand : B::right_hand);
    return strike;
}

// Overwrites every rotation and the offset in `out`, so nothing of its former content shows
// through.
void compute_pose(const PoseInput& in, float height_scale, Pose& out) {
    Angles p;
    Vec3 hips_offset(0.0f);
    const float scale = height_scale > 0.0f ? height_scale : 1.0f;
    switch (in.kind) {
        case PoseKind::locomotion:
            locomotion(in, scale, p, hips_offset);
            // Aiming applies to locomotion alone; the other kinds ignore in.aim and in.reloading.
            if (in.aim != AimMode::none) aim(in.aim, in.reloading, p);
            break;
        case PoseKind::melee:
            melee(in, p);
            break;
        case PoseKind::reaction:
            reaction(in, p);
            break;
        case PoseKind::knockdown: {
            const float fall = in.dead ? 1.0f : smooth(0.0f, 0.3f, clamp01(in.normalized_time));
            lie(p, hips_offset, in.from_belly ? 1.0f : -1.0f, fall, scale);
            break;
        }
        case PoseKind::get_up:
            get_up(in, scale, p, hips_offset);
            break;
        case PoseKind::sitting:
            sitting(scale, p, hips_offset);
            break;
        case PoseKind::flying:
            flying(in, p);
            break;
    }

    for (std::size_t i = 0; i < k_human_bone_count; ++i) {
        const Vec3 a = p.a[i];
        // The rightmost factor acts first: roll, then pitch, then yaw. Another order would change
        // every bone with more than one angle, such as the raised arms that aim() turns inwards.
        out.rotation[i] = turn_about(a.y, 1) * turn_about(a.x, 0) * turn_about(a.z, 2);
    }
    out.hips_offset = hips_offset;
}

}  // namespace platform
