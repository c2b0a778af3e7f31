#include "platform/math/rotation.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/math/vector.h"

namespace platform {
namespace {

// Rotations are composed in double and rounded once, so a read-back or a chain of helpers does not
// collect single-precision error at every step.
using DQuat = glm::dquat;
using DVec3 = glm::dvec3;

constexpr double k_min_length = k_min_direction_length;  // shorter forwards or axes have no direction

Quat to_float(const DQuat& q) {
    return Quat(glm::normalize(q));
}

DQuat axis_turn(double degrees, DVec3 unit_axis) {
    return glm::angleAxis(glm::radians(degrees), unit_axis);
}

// Degrees into [0, 360), never -0 and never 360 after rounding to float.
float wrap_degrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped) + 0.0f;
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quat quat_from_euler(Vec3 degrees) {
    const DQuat yaw = axis_turn(degrees.y, DVec3(0, 1, 0));
    const DQuat pitch = axis_turn(degrees.x, DVec3(1, 0, 0));
    const DQuat roll = axis_turn(degrees.z, DVec3(0, 0, 1));
    return to_float(yaw * pitch * roll);
}

Vec3 euler_from_quat(Quat q) {
    const DQuat d = glm::normalize(DQuat(q));
    const double x = d.x, y = d.y, z = d.z, w = d.w;
    // Entries of the rotation matrix M = Ry * Rx * Rz (row, column); M[1][2] = -sin(pitch).
    const double sin_pitch = 2.0 * (w * x - y * z);
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    double pitch, yaw, roll;
    // cos(pitch) below about 1e-3: a float quaternion cannot tell yaw from roll any more, so roll is 0
    // and yaw absorbs the combined turn (the rotation differs from the input by under 0.06 degrees).
    if (std::fabs(sin_pitch) > 0.9999995) {
        pitch = std::copysign(90.0, sin_pitch);
        roll = 0.0;
        yaw = glm::degrees(std::atan2(-m20, m00));
    } else {
        pitch = glm::degrees(std::asin(sin_pitch));
        yaw = glm::degrees(std::atan2(m02, m22));
        roll = glm::degrees(std::atan2(m10, m11));
    }
    return Vec3(wrap_degrees(pitch), wrap_degrees(yaw), wrap_degrees(roll));
}

Quat angle_axis(float degrees, Vec3 axis) {
    const DVec3 a(axis);
    const double len = glm::length(a);
    if (len <= 0.0) return k_identity;
    return to_float(axis_turn(degrees, a / len));
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    const DVec3 f_raw(forward);
    const double f_len = glm::length(f_raw);
    if (f_len <= k_min_length) return k_identity;
    const DVec3 f = f_raw / f_len;
    const DVec3 u_raw(up);
    const DVec3 r_raw = glm::cross(u_raw, f);
    const double r_len = glm::length(r_raw);
    if (r_len <= 1e-6 * glm::length(u_raw)) {
        return to_float(glm::rotation(DVec3(0, 0, 1), f));
    }
    const DVec3 r = r_raw / r_len;
    const DVec3 u = glm::cross(f, r);
    return to_float(glm::quat_cast(glm::dmat3(r, u, f)));
}

Quat look_rotation_or(Vec3 forward, Quat fallback, Vec3 up) {
    if (glm::length(DVec3(forward)) <= k_min_length) return fallback;
    return look_rotation(forward, up);
}

Quat slerp(Quat a, Quat b, float t) {
    // The shorter arc may end on -b; a full factor returns b itself so that the game's sign-sensitive
    // equality test sees the target it asked for.
    if (t >= 1.0f) return b;
    return slerp_unclamped(a, b, t < 0.0f ? 0.0f : t);
}

Quat slerp_unclamped(Quat a, Quat b, float t) {
    // glm's slerp already takes the shorter arc (it flips b when the dot is negative).
    return to_float(glm::slerp(glm::normalize(DQuat(a)), glm::normalize(DQuat(b)), static_cast<double>(t)));
}

Quat lerp_rotation(Quat a, Quat b, float t) {
    if (t >= 1.0f) return b;  // as in slerp: b, not -b
    const double s = t < 0.0f ? 0.0 : static_cast<double>(t);
    const DQuat da(a);
    DQuat db(b);
    if (glm::dot(da, db) < 0.0) db = -db;
    return to_float(da * (1.0 - s) + db * s);
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float angle = angle_between(from, to);
    if (angle == 0.0f || angle <= max_degrees) return to;
    return slerp_unclamped(from, to, max_degrees / angle);
}

Quat from_to_rotation(Vec3 a, Vec3 b) {
    const DVec3 da(a), db(b);
    const double la = glm::length(da), lb = glm::length(db);
    if (la <= k_min_length || lb <= k_min_length) return k_identity;
    return to_float(glm::rotation(da / la, db / lb));
}

float angle_between(Quat a, Quat b) {
    const DQuat relative = glm::inverse(glm::normalize(DQuat(a))) * glm::normalize(DQuat(b));
    const double half =
        std::atan2(glm::length(DVec3(relative.x, relative.y, relative.z)), std::fabs(relative.w));
    return static_cast<float>(glm::degrees(2.0 * half));
}

bool rotations_equal(Quat a, Quat b) {
    return glm::dot(a, b) > 0.999999f;
}

Quat normalized(Quat q) {
    return glm::normalize(q);
}

Quat inverse(Quat q) {
    return glm::inverse(q);
}

}  // namespace platform
