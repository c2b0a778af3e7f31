#include "traffic/path_drawing.h"

#include "traffic/path_maker.h"

namespace traffic {

void draw_path(Path_maker& path, PathDrawing& out) {
    path.collect_active_nodes(path.nodes);
    out.colour = path.line_color;
    out.lines.clear();
    out.node_spheres.clear();
    const std::size_t count = path.nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const platform::Transform* node = path.nodes[i].get();
        if (!node) continue;
        const platform::Transform* before = path.nodes[(i + count - 1) % count].get();
        // With one node "the one before" is itself; the line then comes from the origin.
        const platform::Vec3 from = (count == 1 || !before) ? platform::k_zero : before->position();
        out.lines.push_back({from, node->position()});
        out.node_spheres.push_back(node->position());
    }
}

}  // namespace traffic
