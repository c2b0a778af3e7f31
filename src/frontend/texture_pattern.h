#pragma once
// Procedural textures: a texture name hashes (FNV-1a, stable across runs and machines) to a pattern
// kind, a scale and a second colour, so every outfit name looks different and always the same.

#include <string_view>

#include "platform/math/types.h"

namespace frontend {

enum class PatternKind { plain = 0, checker = 1, stripes = 2, dots = 3, bricks = 4 };

struct TexturePattern {
    PatternKind kind = PatternKind::plain;
    platform::Vec3 second_colour{1.0f};  // mixed with the renderer's colour by the pattern
    float cells_per_metre = 1.0f;
};

// "" is plain; any other name a non-plain pattern.
TexturePattern pattern_for(std::string_view texture_name);

}  // namespace frontend
