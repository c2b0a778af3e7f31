#pragma once
// A text label. Lines split at "\n"; font size is in reference pixels (scaled with the canvas).
// Shown and hidden through its object.

#include <string>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

enum class TextAlignment {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right
};

class Text : public Behaviour {
    BOROUGH_COMPONENT(Text)
public:
    std::string text;
    float font_size = 14.0f;  // reference pixels
    Vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment = TextAlignment::upper_left;

    static void declare(auto& t) {
        t.field("text", &Text::text);
        t.field("font_size", &Text::font_size);
        t.field("colour", &Text::colour);
        t.field("alignment", &Text::alignment);
    }
};

}  // namespace platform
