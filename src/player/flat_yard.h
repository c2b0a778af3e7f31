#pragma once
// The start of a small test yard: a square navigation floor, the ground box that stands on it and the
// sun. It begins the scene's build; the caller adds its own objects and ends the build.

#include <string_view>

#include "platform/core/scene.h"
#include "platform/math/vector.h"

namespace player {

void begin_flat_yard(platform::Scene& scene, std::string_view name, float half_width,
                     platform::Vec4 ground_colour);

}  // namespace player
