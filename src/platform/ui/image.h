#pragma once
// A coloured (optionally textured) rectangle with a fill amount for bars (health, stamina, wanted,
// loading). An image is a raycast target by default, so a panel background blocks the HUD beneath it.

#include <string>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/screen_rect.h"

namespace platform {

enum class FillMethod { none, horizontal, vertical };

class Image : public Behaviour {
    BOROUGH_COMPONENT(Image)
public:
    Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;  // "" = plain colour; otherwise a procedural texture by name
    FillMethod fill_method = FillMethod::none;
    bool fill_from_end = false;  // fill from the right (horizontal) or the top (vertical)
    float fill_amount = 1.0f;    // [0, 1]; read it through filled_rect, which clamps
    bool raycast_target = true;

    static void declare(auto& t) {
        t.field("colour", &Image::colour);
        t.field("texture", &Image::texture);
        t.field("fill_method", &Image::fill_method);
        t.field("fill_from_end", &Image::fill_from_end);
        t.field("fill_amount", &Image::fill_amount);
        t.field("raycast_target", &Image::raycast_target);
    }

    // Clamped to [0, 1]; NaN (a 0/0 health ratio) reads as empty rather than poisoning the draw.
    void set_fill_amount(float amount);
    float clamped_fill() const;
    // The visible part of `rect` for the fill settings.
    ScreenRect filled_rect(const ScreenRect& rect) const;
};

}  // namespace platform
