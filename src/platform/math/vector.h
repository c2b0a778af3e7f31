#pragma once
// Vector helpers with the game's guards: near-zero vectors normalise to zero, interpolation clamps,
// stepping lands exactly, and positions compare with the game's own tolerance.

#include "platform/math/types.h"

namespace platform {

// Shorter than this, a vector has no direction: it normalises to zero.
inline constexpr float k_min_direction_length = 1e-5f;

inline float length(Vec3 v) {
    return glm::length(v);
}
inline float squared_length(Vec3 v) {
    return glm::dot(v, v);
}
inline float distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}
inline float squared_distance(Vec3 a, Vec3 b) {
    return squared_length(a - b);
}
inline float dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
// Same numbers as glm; in the left-handed picture cross(k_up, k_forward) == k_right.
inline Vec3 cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

// Unit vector along v; a vector shorter than 1e-5 gives the zero vector instead of NaN.
Vec3 normalized(Vec3 v);

// v with its component along normal removed; normal need not be unit. A zero normal returns v.
Vec3 project_on_plane(Vec3 v, Vec3 normal);

// t is clamped to [0, 1]; t >= 1 gives b itself.
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);

// Steps towards target by at most max_step (world units) and lands exactly on it when within the step.
Vec3 move_towards(Vec3 current, Vec3 target, float max_step);

// The game's position equality: squared distance below 1e-10.
bool positions_equal(Vec3 a, Vec3 b);

// Unsigned angle in degrees, [0, 180]; 0 when |a| * |b| < 1e-15 (a zero vector has no direction).
float angle_between(Vec3 a, Vec3 b);

// v shortened to at most max_length, direction kept; a negative limit counts as 0.
Vec3 clamp_length(Vec3 v, float max_length);

}  // namespace platform
