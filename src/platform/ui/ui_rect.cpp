/*
 * Resolves an element's screen rectangle from its anchors, pivot and offsets. screen_rect_of()
 * finds the canvas and its scale, then rect_in_canvas() climbs to the canvas and applies resolve()
 * level by level on the way back down. Results are not cached, so each query walks the parents
 * again.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

// Anchors outside [0, 1] or NaN from scene data would fling an element off screen; clamp them.
float unit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

ScreenRect rect_in_canvas(const Transform& t, const Canvas& canvas, float scale) {
    // Ends the recursion; a UiRect on the canvas object itself is not applied.
    if (&t.game_object() == &canvas.game_object()) return canvas.screen_rect();
    const Transform* parent = t.parent();
    const ScreenRect parent_rect = parent ? rect_in_canvas(*parent, canvas, scale) : canvas.screen_rect();
    if (const UiRect* own = t.game_object().get_component<UiRect>()) return own->resolve(parent_rect, scale);
    // An object without a UiRect hands its parent's rectangle on unchanged.
    return parent_rect;
}

}  // namespace

UiRect& UiRect::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot_point) {
    anchor_min = anchor_max = anchor;
    anchored_position = position;
    size_delta = size;
    pivot = pivot_point;
    return *this;
}

UiRect& UiRect::stretch(float inset) {
    anchor_min = Vec2(0.0f);
    anchor_max = Vec2(1.0f);
    pivot = Vec2(0.5f);
    anchored_position = Vec2(0.0f);
    // size_delta adds to the anchored span, so an inset of 10 gives -20, which takes 10 off each
    // side.
    size_delta = Vec2(-2.0f * inset);
    return *this;
}

ScreenRect UiRect::resolve(const ScreenRect& parent, float scale) const {
    const Vec2 amin(unit(anchor_min.x), unit(anchor_min.y));
    // Reversed anchors collapse onto the lower one instead of giving a negative span.
    const Vec2 amax(std::max(amin.x, unit(anchor_max.x)), std::max(amin.y, unit(anchor_max.y)));
    const Vec2 piv(unit(pivot.x), unit(pivot.y));
    const Vec2 psize(parent.width, parent.height);
    // Anchors 0.25 to 0.75 in a parent 800 wide, with size_delta 40 at scale 1.5, give 400 + 60 =
    // 460.
    const Vec2 size = glm::max(
        Vec2(0.0f), (amax - amin) * psize + Vec2(finite(size_delta.x), finite(size_delta.y)) * scale);
    const Vec2 anchor_point = parent.min() + glm::mix(amin, amax, piv) * psize;
    const Vec2 pivot_pos =
        anchor_point + Vec2(finite(anchored_position.x), finite(anchored_position.y)) * scale;
    // In that example, pivot 0.5 and no offset put the left edge at 400 - 230 = 170 from the
    // parent's.
    const Vec2 lo = pivot_pos - piv * size;
    return ScreenRect{lo.x, lo.y, size.x, size.y};
}

ScreenRect UiRect::screen_rect() const {
    return screen_rect_of(game_object());
}

ScreenRect screen_rect_of(const GameObject& object) {
    const Canvas* canvas = object.get_component_in_parent<Canvas>();
    // Outside a canvas the result is an empty rectangle at the origin.
    if (!canvas) return {};
    return rect_in_canvas(object.transform(), *canvas, canvas->scale_factor());
}

}  // namespace platform
