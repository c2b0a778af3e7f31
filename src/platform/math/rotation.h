#pragma once
// Rotations in the engine's convention: Euler angles in degrees, applied roll (Z) first, then pitch
// (X), then yaw (Y), about fixed axes: q = qY * qX * qZ. A positive yaw turns +Z towards +X; a
// positive pitch turns +Z towards -Y; a positive roll turns +X towards +Y.

#include "platform/math/types.h"

namespace platform {

Quat quat_from_euler(Vec3 degrees);
// Each angle in [0, 360). At pitch +-90 (gimbal lock) the roll is reported as 0.
Vec3 euler_from_quat(Quat rotation);

Quat angle_axis(float degrees, Vec3 axis);

// +Z along `forward`, +Y as close to `up` as possible. A zero forward gives the identity; a forward
// parallel to `up` picks a stable perpendicular up.
Quat look_rotation(Vec3 forward, Vec3 up = k_up);
// As look_rotation, but a zero forward keeps `fallback` (looking along nothing keeps the rotation).
Quat look_rotation_or(Vec3 forward, Quat fallback, Vec3 up = k_up);

// t clamped to [0, 1], shortest arc.
Quat slerp(Quat a, Quat b, float t);
Quat slerp_unclamped(Quat a, Quat b, float t);
// Normalised linear interpolation, t clamped, shortest arc.
Quat lerp_rotation(Quat a, Quat b, float t);

// Turns `from` towards `to` by at most `max_degrees`; lands exactly on `to` once within the step.
Quat rotate_towards(Quat from, Quat to, float max_degrees);
// The rotation turning direction a onto b; the identity when either is a zero vector.
Quat from_to_rotation(Vec3 a, Vec3 b);

// Angle between two rotations in degrees, [0, 180].
float angle_between(Quat a, Quat b);

// The game's rotation equality: dot(a, b) > 0.999999, as written (no absolute value).
bool rotations_equal(Quat a, Quat b);

Quat normalized(Quat q);
Quat inverse(Quat q);

}  // namespace platform
