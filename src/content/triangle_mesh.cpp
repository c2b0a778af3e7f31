/*
 * Appends boxes to a shared vertex and index list, eight corners per box, so many boxes form one
 * mesh.
 */
#include "content/triangle_mesh.h"

#include "platform/math/box_triangles.h"

namespace content {

void append_box(TriangleMesh& mesh, platform::Vec3 centre, platform::Vec3 size, bool with_bottom) {
    const platform::Vec3 half = size * 0.5f;
    // Shifts this box's corner numbers past earlier vertices: in a second box, corner 3 becomes
    // 11.
    const int base = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back(centre + half * platform::box_corner_sign(i));
    for (int index : platform::k_box_side_triangles)
        mesh.indices.push_back(base + index);
    if (with_bottom) {
        for (int index : platform::k_box_bottom_triangles)
            mesh.indices.push_back(base + index);
    }
}

}  // namespace content
