#include "player/cross_hair.h"

#include <cmath>

#include "platform/core/application.h"
#include "platform/core/transform.h"

using platform::Vec3;

Vec3 screen_to_world_point(const platform::Camera& camera, Vec3 screen, int width, int height) {
    const platform::Transform& t = camera.transform();
    const float half_h = height > 0 ? static_cast<float>(height) * 0.5f : 1.0f;
    const float half_w = width > 0 ? static_cast<float>(width) * 0.5f : half_h;
    const float tan_half = std::tan(camera.field_of_view * 0.5f * platform::k_deg_to_rad);
    const float across = (screen.x - half_w) / half_h * tan_half * screen.z;
    const float up = (screen.y - half_h) / half_h * tan_half * screen.z;
    return t.position() + t.forward() * screen.z + t.right() * across + t.up() * up;
}

void CrossHair::start() {
    cam = platform::main_camera();
    resetpos_crosshair();
    transform().root().rotate(Vec3(0.0f, 180.0f, 0.0f));
}

void CrossHair::resetpos_crosshair() {
    const platform::Camera* camera = cam.get();
    if (!camera) return;
    const int w = platform::screen_width();
    const int h = platform::screen_height();
    const Vec3 centre(static_cast<float>(w / 2), static_cast<float>(h / 2), k_depth);
    transform().set_position(screen_to_world_point(*camera, centre, w, h));
}
