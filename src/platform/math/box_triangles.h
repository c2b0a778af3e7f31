#pragma once
// A box as triangles over its eight corners, for the walkable input and merged static meshes. Corner i
// has bit 1 = +x, 2 = +y, 4 = +z; triangles wind the same way on every face.

#include <array>

#include "platform/math/types.h"

namespace platform {

// (±1, ±1, ±1) for corner i (0..7): a box's corner is centre + half size * this.
inline Vec3 box_corner_sign(int i) {
    return Vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
}

// The top and the four sides: what can be walked on or bumped into. A box resting on the ground never
// shows its bottom.
inline constexpr std::array<int, 30> k_box_side_triangles = {
    2, 6, 7, 2, 7, 3,  // top
    0, 1, 3, 0, 3, 2,  // -z
    4, 6, 7, 4, 7, 5,  // +z
    0, 2, 6, 0, 6, 4,  // -x
    1, 5, 7, 1, 7, 3,  // +x
};
inline constexpr std::array<int, 6> k_box_bottom_triangles = {0, 4, 5, 0, 5, 1};

}  // namespace platform
