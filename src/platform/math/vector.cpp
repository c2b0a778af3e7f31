#include "platform/math/vector.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace platform {

Vec3 normalized(Vec3 v) {
    const float len = length(v);
    if (len > k_min_direction_length) return v / len;
    return k_zero;
}

Vec3 project_on_plane(Vec3 v, Vec3 normal) {
    const float normal_squared = squared_length(normal);
    if (normal_squared < k_smallest_float) return v;
    return v - normal * (dot(v, normal) / normal_squared);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    if (t >= 1.0f) return b;  // a + (b - a) can miss b by a rounding step
    return lerp_unclamped(a, b, clamp01(t));
}

Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_step) {
    const Vec3 delta = target - current;
    const float squared = squared_length(delta);
    if (squared == 0.0f || (max_step >= 0.0f && squared <= max_step * max_step)) return target;
    return current + delta / std::sqrt(squared) * max_step;
}

bool positions_equal(Vec3 a, Vec3 b) {
    return squared_distance(a, b) < 1e-10f;
}

float angle_between(Vec3 a, Vec3 b) {
    // Double, so two small vectors neither underflow the test nor lose the angle; atan2 keeps small
    // angles exact where acos of a cosine near 1 would not.
    const glm::dvec3 da(a), db(b);
    if (std::sqrt(glm::dot(da, da) * glm::dot(db, db)) < 1e-15) return 0.0f;
    const double radians = std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db));
    return static_cast<float>(glm::degrees(radians));
}

Vec3 clamp_length(Vec3 v, float max_length) {
    max_length = std::max(max_length, 0.0f);  // a negative limit must not flip the vector
    const float squared = squared_length(v);
    if (squared > max_length * max_length) return v / std::sqrt(squared) * max_length;
    return v;
}

}  // namespace platform
