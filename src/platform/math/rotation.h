#pragma once
// Rotations in the game's convention: left-handed, +Y up, +Z forward, +X right, degrees at the API.
// A positive yaw (about +Y) turns +Z towards +X, a positive pitch (about +X) turns +Z towards -Y
// (nose down), a positive roll (about +Z) turns +X towards +Y. Euler angles apply roll z first, then
// pitch x, then yaw y, about fixed axes: q = qY * qX * qZ. glm's quat(vec3) and eulerAngles use another
// order and radians: never use them for the game's angles.

#include "platform/math/types.h"

namespace platform {

Quat quat_from_euler(Vec3 degrees);
inline Quat quat_from_euler(float x, float y, float z) {
    return quat_from_euler(Vec3(x, y, z));
}

// The inverse of quat_from_euler, each angle in [0, 360). Pitch is chosen in [-90, 90] (so read back
// as [0, 90] or [270, 360)). Within about 0.06 degrees of pitch +-90 yaw and roll are not separable:
// the answer is then pitch exactly 90 or 270, roll 0, and the yaw that gives the rotation.
Vec3 euler_from_quat(Quat q);

// Rotation of degrees about axis (need not be unit); a zero axis gives the identity.
// angle_axis(a, k_up) == quat_from_euler({0, a, 0}).
Quat angle_axis(float degrees, Vec3 axis);

// +Z along forward, +Y as close to up as possible. Zero forward gives the identity; forward parallel
// to up (or a zero up) gives the shortest turn from +Z to forward, so looking straight up or down has
// yaw 0.
Quat look_rotation(Vec3 forward, Vec3 up = k_up);
// Looking along a zero vector keeps the current rotation: zero forward gives fallback.
Quat look_rotation_or(Vec3 forward, Quat fallback, Vec3 up = k_up);

// Spherical interpolation along the shortest arc; t clamped to [0, 1]. t >= 1 gives b itself (not -b,
// which the shorter arc may reach), so a "face at once" factor passes rotations_equal with b.
Quat slerp(Quat a, Quat b, float t);
Quat slerp_unclamped(Quat a, Quat b, float t);
// Normalised linear interpolation along the shortest arc; t clamped. Agrees with slerp at 0, 0.5, 1.
Quat lerp_rotation(Quat a, Quat b, float t);

// Turns from towards to by at most max_degrees; returns exactly to when the angle is at most the step.
Quat rotate_towards(Quat from, Quat to, float max_degrees);

// Shortest rotation taking direction a onto direction b. Identity when either is a zero vector
// (shorter than 1e-5); opposite directions turn 180 degrees about an axis perpendicular to a
// (preferring +Y).
Quat from_to_rotation(Vec3 a, Vec3 b);

// Angle in degrees, [0, 180], of the rotation taking a to b (q and -q are the same rotation).
float angle_between(Quat a, Quat b);

// The game's rotation equality: dot(a, b) > 0.999999 for unit quaternions. As the game writes it there
// is no absolute value, so q and -q (the same rotation) compare unequal.
bool rotations_equal(Quat a, Quat b);

// A zero quaternion normalises to the identity.
Quat normalized(Quat q);
Quat inverse(Quat q);
inline Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

}  // namespace platform
