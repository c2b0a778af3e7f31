#pragma once
// Axis-aligned boxes merged into one triangle list: the city's static colliders and its walkable input
// are a few large meshes rather than hundreds of separate shapes.

#include <vector>

#include "platform/math/types.h"

namespace content {

struct TriangleMesh {
    std::vector<platform::Vec3> vertices;
    std::vector<int> indices;  // three per triangle
};

// Top and four sides, plus the bottom when asked (a box resting on the ground never shows it).
void append_box(TriangleMesh& mesh, platform::Vec3 centre, platform::Vec3 size, bool with_bottom = false);

}  // namespace content
