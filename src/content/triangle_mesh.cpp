#include "content/triangle_mesh.h"

#include <array>

namespace content {

void append_box(TriangleMesh& mesh, platform::Vec3 centre, platform::Vec3 size, bool with_bottom) {
    const platform::Vec3 half = size * 0.5f;
    const int base = static_cast<int>(mesh.vertices.size());
    // Corner bit 1 = +x, 2 = +y, 4 = +z.
    for (int i = 0; i < 8; ++i) {
        const platform::Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        mesh.vertices.push_back(centre + half * sign);
    }
    static constexpr std::array<int, 30> sides = {
        2, 6, 7, 2, 7, 3,  // top
        0, 1, 3, 0, 3, 2,  // -z
        4, 6, 7, 4, 7, 5,  // +z
        0, 2, 6, 0, 6, 4,  // -x
        1, 5, 7, 1, 7, 3,  // +x
    };
    static constexpr std::array<int, 6> bottom = {0, 4, 5, 0, 5, 1};
    for (int index : sides)
        mesh.indices.push_back(base + index);
    if (with_bottom) {
        for (int index : bottom)
            mesh.indices.push_back(base + index);
    }
}

}  // namespace content
