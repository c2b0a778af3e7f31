#pragma once
// A rectangle in screen pixels. The UI works bottom-left origin, +Y up, like the game's screen <-> world
// conversions, so a position from world_to_screen can be used for an element as it is.

#include "platform/math/types.h"

namespace platform {

struct ScreenRect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    ScreenRect scaled_about_center(float factor) const {
        const Vec2 c = center();
        return {c.x - width * factor * 0.5f, c.y - height * factor * 0.5f, width * factor, height * factor};
    }
    // Edges included, so a touch exactly on a border of two buttons goes to the topmost.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

}  // namespace platform
