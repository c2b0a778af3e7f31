/*
 * Works out the scale from reference to screen pixels and the area inside the safe margins, and
 * registers the canvas with the UI system while it is enabled. The screen size is read on each
 * call, so a resize needs no refresh here.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace platform {

float Canvas::scale_factor() const {
    // A zero or negative reference would divide by zero; treat it as "no scaling".
    const float sx = reference_width > 0.0f ? static_cast<float>(screen_width()) / reference_width : 1.0f;
    const float sy = reference_height > 0.0f ? static_cast<float>(screen_height()) / reference_height : 1.0f;
    // A 1600x720 screen against 1280x720 gives min(1.25, 1) = 1.
    return std::max(0.0f, std::min(sx, sy));
}

void Canvas::on_enable() {
    if (UiSystem* ui = engine().find_system<UiSystem>()) ui->canvas_enabled(*this);
}

void Canvas::on_disable() {
    if (UiSystem* ui = engine().find_system<UiSystem>()) ui->canvas_disabled(*this);
}

ScreenRect Canvas::screen_rect() const {
    const float s = scale_factor();
    ScreenRect r;
    r.x = safe_margins.x * s;
    r.y = safe_margins.y * s;
    // At scale 1.5, left and right margins of 40 take 120 pixels off the width.
    r.width = std::max(0.0f, static_cast<float>(screen_width()) - (safe_margins.x + safe_margins.z) * s);
    r.height = std::max(0.0f, static_cast<float>(screen_height()) - (safe_margins.y + safe_margins.w) * s);
    return r;
}

}  // namespace platform
