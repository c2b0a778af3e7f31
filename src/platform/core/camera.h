#pragma once
// A camera: vertical field of view, clip planes and the rule for the main camera (the first enabled
// camera on an active object tagged "MainCamera", asked afresh each time).

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

class Camera : public Behaviour {
    BOROUGH_COMPONENT(Camera)
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;       // metres, > 0
    float far_clip = 1000.0f;     // metres, > near_clip
    // Draw order (lower first) and the screen part drawn into, as fractions (x, y, width, height)
    // from the bottom left: a minimap camera draws over the gameplay view in a corner.
    float depth = 0.0f;
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

    static void declare(auto& t) {
        t.field("field_of_view", &Camera::field_of_view);
        t.field("near_clip", &Camera::near_clip);
        t.field("far_clip", &Camera::far_clip);
        t.field("depth", &Camera::depth);
        t.field("viewport", &Camera::viewport);
    }

    void on_enable() override;
    void on_disable() override;

    // --- conversions, for a screen of the given size in pixels (without one: the application's screen).
    // Screen points are pixels from the screen's bottom left and the viewport decides where the camera's
    // picture lies on it; z is the depth along the camera's forward axis (negative behind the camera).

    // The viewport in pixels: x, y of its bottom left corner, width, height.
    Vec4 pixel_rect(int screen_width, int screen_height) const;
    Mat4 view_matrix() const;
    // Left-handed, OpenGL clip space, with the viewport's own aspect ratio.
    Mat4 projection_matrix(int screen_width, int screen_height) const;
    Mat4 view_projection(int screen_width, int screen_height) const;
    Mat4 view_projection() const;
    Vec3 world_to_screen_point(Vec3 world, int screen_width, int screen_height) const;
    Vec3 world_to_screen_point(Vec3 world) const;
    Vec3 screen_to_world_point(Vec3 screen, int screen_width, int screen_height) const;
    Vec3 screen_to_world_point(Vec3 screen) const;
};

// The current main camera, or null (callers fall back, e.g. to world axes).
Camera* main_camera();

}  // namespace platform
