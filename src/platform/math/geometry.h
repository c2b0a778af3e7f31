#pragma once
// Planes, boxes and the view frustum, for the population manager's "is this node on screen" test.
//
// Matrix convention: column vectors, clip = view_projection * Vec4(world point, 1), OpenGL clip space
// (visible when -w <= x, y, z <= w). perspective_lh and view_matrix_lh build such matrices for a camera
// looking along its local +Z, so the game's math stays left-handed end to end.

#include <array>

#include "platform/math/types.h"

namespace platform {

// Points p with dot(normal, p) + distance >= 0 are inside. normal is unit length for planes built here,
// so the expression is the signed distance in world units.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    float signed_distance(Vec3 point) const { return glm::dot(normal, point) + distance; }
};

// Axis-aligned box: centre and half size per axis (extents >= 0).
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    static Bounds from_min_max(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 point) const;
    // Grows the box to include point / other.
    void encapsulate(Vec3 point);
    void encapsulate(const Bounds& other);
};

// Six inward-facing planes in the order left, right, bottom, top, near, far.
std::array<Plane, 6> frustum_planes(const Mat4& view_projection);

// Visible unless the box lies entirely outside one plane. Conservative: a box near a frustum corner,
// outside but not behind any single plane, still counts as visible.
bool test_planes_aabb(const std::array<Plane, 6>& planes, const Bounds& box);

// Left-handed perspective: camera looks along +Z, +X right, +Y up; near_clip maps to z = -w, far_clip to z =
// +w. fov_y_degrees is the full vertical field of view; aspect = width / height; 0 < near_clip < far_clip.
Mat4 perspective_lh(float fov_y_degrees, float aspect, float near_clip, float far_clip);

// World to camera space for a camera at position with rotation (camera local +Z is its forward).
Mat4 view_matrix_lh(Vec3 position, Quat rotation);

// Local to world for a translation, rotation and scale (scale applied first).
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace platform
