/*
 * Places its object at the aim point once at start, then turns the root of its hierarchy half a
 * turn about Y.
 */
#include "player/cross_hair.h"

#include "platform/core/application.h"
#include "platform/core/transform.h"

using platform::Vec3;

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
    // Integer halves: a width of 1921 gives 960.
    const Vec3 centre(static_cast<float>(w / 2), static_cast<float>(h / 2), k_depth);
    transform().set_position(camera->screen_to_world_point(centre, w, h));
}
