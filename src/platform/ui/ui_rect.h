#pragma once
// Where a UI object sits inside its parent's rectangle. Anchors are fractions of the parent rectangle
// (0..1, min and max per axis); equal anchors pin a point, different ones stretch. The anchored position
// is the pivot's offset from the anchor point chosen by the pivot, and size_delta adds to the anchored
// span; both are reference pixels, multiplied by the canvas scale. An object on a canvas without a
// UiRect simply takes its parent's rectangle (a panel that only groups).

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/screen_rect.h"

namespace platform {

class UiRect : public Component {
    BOROUGH_COMPONENT(UiRect)
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{0.0f};     // reference pixels, +Y up
    Vec2 size_delta{100.0f, 100.0f};  // reference pixels

    static void declare(auto& t) {
        t.field("anchor_min", &UiRect::anchor_min);
        t.field("anchor_max", &UiRect::anchor_max);
        t.field("pivot", &UiRect::pivot);
        t.field("anchored_position", &UiRect::anchored_position);
        t.field("size_delta", &UiRect::size_delta);
    }

    // Pins this rectangle: same anchor for min and max, a size and a position (the common case).
    UiRect& place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot_point = {0.5f, 0.5f});
    // Stretches to the parent's rectangle inset by `inset` reference pixels on every side.
    UiRect& stretch(float inset = 0.0f);

    // This rectangle inside `parent` (screen pixels) at `scale` screen pixels per reference pixel.
    ScreenRect resolve(const ScreenRect& parent, float scale) const;
    // This object's rectangle on screen now, walking up to its canvas (zero size when it has none).
    ScreenRect screen_rect() const;
};

// The screen rectangle of any object on a canvas (its own UiRect, else its parent's rectangle).
ScreenRect screen_rect_of(const GameObject& object);

}  // namespace platform
