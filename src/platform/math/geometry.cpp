#include "platform/math/geometry.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace platform {

bool Bounds::contains(Vec3 point) const {
    const Vec3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

void Bounds::encapsulate(Vec3 point) {
    *this = from_min_max(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
    *this = from_min_max(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

std::array<Plane, 6> frustum_planes(const Mat4& m) {
    // glm is column-major: m[column][row]. Each clip-space inequality -w <= c <= w is a sum or
    // difference of the matrix's last row with one other row (Gribb and Hartmann).
    const auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 rx = row(0), ry = row(1), rz = row(2), rw = row(3);
    const std::array<Vec4, 6> raw{rw + rx, rw - rx, rw + ry, rw - ry, rw + rz, rw - rz};

    std::array<Plane, 6> planes;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const Vec3 normal(raw[i]);
        const float len = glm::length(normal);
        // A degenerate matrix leaves the plane unscaled rather than dividing by zero.
        const float scale = len > 0.0f ? 1.0f / len : 1.0f;
        planes[i] = Plane{normal * scale, raw[i].w * scale};
    }
    return planes;
}

bool test_planes_aabb(const std::array<Plane, 6>& planes, const Bounds& box) {
    for (const Plane& plane : planes) {
        // The box corner farthest along the normal; if even it is outside, the whole box is.
        const float reach = glm::dot(box.extents, glm::abs(plane.normal));
        if (plane.signed_distance(box.center) + reach < 0.0f) return false;
    }
    return true;
}

Mat4 perspective_lh(float fov_y_degrees, float aspect, float near_clip, float far_clip) {
    return glm::perspectiveLH_NO(glm::radians(fov_y_degrees), aspect, near_clip, far_clip);
}

Mat4 view_matrix_lh(Vec3 position, Quat rotation) {
    return glm::mat4_cast(glm::inverse(glm::normalize(rotation))) * glm::translate(Mat4(1.0f), -position);
}

Mat4 trs(Vec3 position, Quat rotation, Vec3 scale) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation)) *
           glm::scale(Mat4(1.0f), scale);
}

}  // namespace platform
