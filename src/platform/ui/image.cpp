/*
 * Limits the fill amount and cuts a rectangle down to its filled share along one axis.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::set_fill_amount(float amount) {
    fill_amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

float Image::clamped_fill() const {
    // Scene data and code can write fill_amount directly, past set_fill_amount(), so it is clamped
    // again here.
    return std::isnan(fill_amount) ? 0.0f : std::clamp(fill_amount, 0.0f, 1.0f);
}

ScreenRect Image::filled_rect(const ScreenRect& rect) const {
    const float f = clamped_fill();
    ScreenRect r = rect;
    if (fill_method == FillMethod::horizontal) {
        r.width = rect.width * f;
        // Keeps the far edge in place: x 100, width 200 and fill 0.25 give width 50 at x 250.
        if (fill_from_end) r.x = rect.x + rect.width - r.width;
    } else if (fill_method == FillMethod::vertical) {
        r.height = rect.height * f;
        if (fill_from_end) r.y = rect.y + rect.height - r.height;
    }
    return r;
}

}  // namespace platform
