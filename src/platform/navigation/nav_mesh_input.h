#pragma once
// The walkable geometry a navigation mesh is built from: world-space triangles with an area id each.
// The city generator fills one from code; `gather_static_geometry` adds the scene's static colliders.
//
// Triangles count from both faces (a floor is walkable from above whichever way it is wound); the
// build's slope limit decides what is walkable, everything else is an obstacle. Area ids are 0..15:
// a query's area mask has bit `1 << id` for each area it accepts (Detour polygon flags are 16 bits).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "platform/math/types.h"

namespace platform {

class Scene;

inline constexpr int k_nav_area_count = 16;
using NavAreaMask = std::uint32_t;
inline constexpr NavAreaMask k_all_nav_areas = 0xFFFFFFFFu;

struct NavMeshInput {
    std::vector<Vec3> vertices;       // world space, metres
    std::vector<int> indices;         // three per triangle
    std::vector<std::uint8_t> areas;  // one per triangle, 0..15

    void clear();
    int triangle_count() const { return static_cast<int>(indices.size() / 3); }
    // Appends a triangle list whose indices are relative to `vertices` (all with one area).
    void add_triangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices, int area);
    // Appends an axis-aligned quad at height `y` (a floor).
    void add_floor(Vec3 min_corner, Vec3 max_corner, int area);
};

// "" when the input can be built from, else what is wrong (the first fault found, with its index).
std::string validate(const NavMeshInput& input);

// Appends every enabled, non-trigger box and mesh collider on an active object of `scene` whose layer
// is in `layers` and that moves with no rigid body. Boxes give their top and sides (never the bottom:
// counted from both faces it would make a floor inside the box). Returns the number of colliders added.
int gather_static_geometry(const Scene& scene, LayerMask layers, int area, NavMeshInput& out);

}  // namespace platform
