#include "platform/math/rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace platform {
namespace {

constexpr float k_tiny_length = 1e-5f;

float wrap_degrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;  // fmod of values just below 0 can round up to 360
    return wrapped;
}

}  // namespace

Quat angle_axis(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (length < k_tiny_length) return identity_rotation();
    return glm::angleAxis(degrees * k_deg_to_rad, axis / length);
}

Quat quat_from_euler(Vec3 degrees) {
    const Quat yaw = glm::angleAxis(degrees.y * k_deg_to_rad, k_up);
    const Quat pitch = glm::angleAxis(degrees.x * k_deg_to_rad, k_right);
    const Quat roll = glm::angleAxis(degrees.z * k_deg_to_rad, k_forward);
    return glm::normalize(yaw * pitch * roll);
}

Vec3 euler_from_quat(Quat q) {
    q = glm::normalize(q);
    // The rotation matrix R = Ry * Rx * Rz. Its entries give the angles:
    //   R[2][1] (row 1, column 2 in maths notation) = -sin(pitch)
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[column][row].
    const float sin_pitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sin_pitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sin_pitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; report it all as yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return Vec3(wrap_degrees(pitch * k_rad_to_deg), wrap_degrees(yaw * k_rad_to_deg), wrap_degrees(roll * k_rad_to_deg));
}

Quat look_rotation(Vec3 forward, Vec3 up) { return look_rotation_or(forward, identity_rotation(), up); }

Quat look_rotation_or(Vec3 forward, Quat fallback, Vec3 up) {
    const float length = glm::length(forward);
    if (length < k_tiny_length) return fallback;
    const Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < k_tiny_length) {
        // Forward is parallel to up: any perpendicular works; keep +X as the right hand.
        r = glm::cross(std::abs(f.x) < 0.9f ? k_right : k_forward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

Quat slerp_unclamped(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

Quat slerp(Quat a, Quat b, float t) { return slerp_unclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Quat lerp_rotation(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t));
}

float angle_between(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * k_rad_to_deg;
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float angle = angle_between(from, to);
    if (angle <= max_degrees || angle == 0.0f) return to;
    return slerp_unclamped(from, to, max_degrees / angle);
}

Quat from_to_rotation(Vec3 a, Vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < k_tiny_length || lb < k_tiny_length) return identity_rotation();
    return glm::normalize(glm::rotation(a / la, b / lb));
}

bool rotations_equal(Quat a, Quat b) { return glm::dot(a, b) > 0.999999f; }

Quat normalized(Quat q) { return glm::normalize(q); }
Quat inverse(Quat q) { return glm::inverse(q); }

}  // namespace platform
