#pragma once
// The root of a UI tree. Elements are laid out in reference pixels against a 1280x720 reference and
// scaled to the screen by one factor, min(width / 1280, height / 720): the whole layout always fits, and
// anchors stretch what should stretch. Safe-area margins (reference pixels) keep elements off notches.

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/screen_rect.h"

namespace platform {

class Canvas : public Behaviour {
    BOROUGH_COMPONENT(Canvas)
public:
    float reference_width = 1280.0f;
    float reference_height = 720.0f;
    int sort_order = 0;       // higher draws on top and is hit first
    Vec4 safe_margins{0.0f};  // left, bottom, right, top, reference pixels

    static void declare(auto& t) {
        t.field("reference_width", &Canvas::reference_width);
        t.field("reference_height", &Canvas::reference_height);
        t.field("sort_order", &Canvas::sort_order);
        t.field("safe_margins", &Canvas::safe_margins);
    }

    // Screen pixels per reference pixel for the current screen size (application()).
    float scale_factor() const;
    // The screen minus the safe-area margins.
    ScreenRect screen_rect() const;

    // Enabled canvases tell the UI system, so a frame's layout walks canvases, not the whole scene.
    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
