/*
 * Converts between world space and screen pixels for a camera, and keeps the engine's camera
 * registration in step with enabling. Both directions start from pixel_rect() and use the same
 * limited field of view and aspect ratio, so they must change together. Overloads without a size
 * pass on the application's screen size.
 */
#include "platform/core/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/geometry.h"

namespace platform {

void Camera::on_enable() {
    game_object().scene().engine().register_camera(*this);
}
void Camera::on_disable() {
    game_object().scene().engine().unregister_camera(*this);
}

namespace {

// The values the picture is drawn with: a bad scene value never gives a degenerate matrix.
float usable_near(const Camera& c) {
    return std::max(c.near_clip, 0.01f);
}
// Measured from the corrected near plane, so swapped planes still give some depth: near 5 and far
// 2 yield a far of 5.01.
float usable_far(const Camera& c) {
    return std::max(c.far_clip, usable_near(c) + 0.01f);
}
float usable_fov(const Camera& c) {
    return std::clamp(c.field_of_view, 1.0f, 179.0f);
}
// An empty viewport falls back to a square ratio instead of dividing by zero.
float aspect_of(const Vec4& rect) {
    return rect.z > 0.0f && rect.w > 0.0f ? rect.z / rect.w : 1.0f;
}

}  // namespace

// For example, a viewport of (0.75, 0.75, 0.25, 0.25) on a 1280 by 720 screen gives (960, 540,
// 320, 180).
Vec4 Camera::pixel_rect(int screen_width, int screen_height) const {
    const float w = static_cast<float>(std::max(screen_width, 1));
    const float h = static_cast<float>(std::max(screen_height, 1));
    return Vec4(viewport.x * w, viewport.y * h, viewport.z * w, viewport.w * h);
}

Mat4 Camera::view_matrix() const {
    const Transform& t = game_object().transform();
    return view_matrix_lh(t.position(), t.rotation());
}

Mat4 Camera::projection_matrix(int screen_width, int screen_height) const {
    const Vec4 rect = pixel_rect(screen_width, screen_height);
    return perspective_lh(usable_fov(*this), aspect_of(rect), usable_near(*this), usable_far(*this));
}

Mat4 Camera::view_projection(int screen_width, int screen_height) const {
    // The view matrix stands on the right because it applies to the point first.
    return projection_matrix(screen_width, screen_height) * view_matrix();
}

Mat4 Camera::view_projection() const {
    return view_projection(screen_width(), screen_height());
}

Vec3 Camera::world_to_screen_point(Vec3 world, int screen_width, int screen_height) const {
    const Vec4 rect = pixel_rect(screen_width, screen_height);
    const Vec4 clip = view_projection(screen_width, screen_height) * Vec4(world, 1.0f);
    // clip.w is the depth along the forward axis; a point in the camera's own plane has no picture.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : (clip.w < 0.0f ? -1e-6f : 1e-6f);
    const float ndc_x = clip.x / w;
    const float ndc_y = clip.y / w;
    // Maps -1..1 onto the rectangle: on a full 1280 by 720 viewport, (0.5, 0) lands at (960, 360).
    // The depth returned is the unadjusted clip.w, so its sign still tells front from behind.
    return Vec3(rect.x + (ndc_x + 1.0f) * 0.5f * rect.z, rect.y + (ndc_y + 1.0f) * 0.5f * rect.w, clip.w);
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    return world_to_screen_point(world, screen_width(), screen_height());
}

Vec3 Camera::screen_to_world_point(Vec3 screen, int screen_width, int screen_height) const {
    const Vec4 rect = pixel_rect(screen_width, screen_height);
    // Undoes the mapping of world_to_screen_point(); a rectangle without width or height counts as
    // its centre.
    const float ndc_x = rect.z > 0.0f ? (screen.x - rect.x) / rect.z * 2.0f - 1.0f : 0.0f;
    const float ndc_y = rect.w > 0.0f ? (screen.y - rect.y) / rect.w * 2.0f - 1.0f : 0.0f;
    // Half the picture's height at depth 1. With 60 degrees it is about 0.577, so at depth 10 the
    // top edge lies 5.77 above the axis. At depth 0 every screen point gives the camera's own
    // position.
    const float tan_half = std::tan(usable_fov(*this) * 0.5f * k_deg_to_rad);
    const Transform& t = game_object().transform();
    const float depth = screen.z;
    return t.position() + t.forward() * depth + t.right() * (ndc_x * tan_half * aspect_of(rect) * depth) +
           t.up() * (ndc_y * tan_half * depth);
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
    return screen_to_world_point(screen, screen_width(), screen_height());
}

Camera* main_camera() {
    Engine* e = Engine::current();
    return e ? e->main_camera() : nullptr;
}

}  // namespace platform
