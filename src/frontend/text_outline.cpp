/*
 * Picks the outline colour and width for a text by weighing its luminance against one dark and one
 * light candidate.
 */
#include "frontend/text_outline.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

using platform::Vec4;

const Vec4 k_dark(0.05f, 0.05f, 0.05f, 1.0f);
const Vec4 k_light(0.97f, 0.97f, 0.97f, 1.0f);

float linear_channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float relative_luminance(const Vec4& c) {
    return 0.2126f * linear_channel(c.x) + 0.7152f * linear_channel(c.y) + 0.0722f * linear_channel(c.z);
}

}  // namespace

float contrast_ratio(const Vec4& a, const Vec4& b) {
    const float la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Vec4 text_outline_colour(const Vec4& text_colour) {
    // White text scores about 19.5 against the dark colour and 1.07 against the light, so dark
    // wins; a tie also goes to dark.
    Vec4 outline =
        contrast_ratio(text_colour, k_dark) >= contrast_ratio(text_colour, k_light) ? k_dark : k_light;
    outline.w = std::clamp(text_colour.w, 0.0f, 1.0f);
    return outline;
}

float text_outline_width(float font_size_px) {
    // Halves round up: 24 px gives 2, 18 px gives 1.
    return std::max(1.0f, std::round(font_size_px / 16.0f));
}

}  // namespace frontend
