/*
 * Turns a path's nodes into line segments, either stored in a PathDrawing or sent straight to the
 * debug lines. Both routes share one walk over the nodes, so they show the same ring.
 */
#include "traffic/path_drawing.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/debug_draw.h"
#include "traffic/path_maker.h"

namespace traffic {

namespace {

// Refreshes the node list from the hierarchy, then calls `segment(from, node)` for each node.
template <class Segment>
void each_segment(Path_maker& path, Segment&& segment) {
    // Overwrites the path's own `nodes`, so drawing changes the path as well as reading it.
    path.collect_active_nodes(path.nodes);
    const std::size_t count = path.nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const platform::Transform* node = path.nodes[i].get();
        if (!node) continue;
        // Adding `count` before subtracting keeps the unsigned index from wrapping below zero:
        // with 4 nodes, node 0 gives (0 + 4 - 1) % 4 = 3, the last node.
        const platform::Transform* before = path.nodes[(i + count - 1) % count].get();
        // With one node "the one before" is itself; the line then comes from the origin.
        const platform::Vec3 from = (count == 1 || !before) ? platform::k_zero : before->position();
        segment(from, node->position());
    }
}

}  // namespace

void draw_path(Path_maker& path, PathDrawing& out) {
    out.colour = path.line_color;
    out.lines.clear();
    out.node_spheres.clear();
    each_segment(path, [&out](const platform::Vec3& from, const platform::Vec3& node) {
        out.lines.push_back({from, node});
        out.node_spheres.push_back(node);
    });
}

void add_path_debug_lines(platform::Engine& engine, platform::DebugLines& out) {
    for (const auto& object : engine.scene().objects()) {
        // Tests the whole parent chain, so a path under a switched-off parent is not drawn.
        if (!object->active_in_hierarchy()) continue;
        auto* path = object->get_component<Path_maker>();
        if (!path) continue;
        const platform::Vec4 colour = path->line_color;
        each_segment(*path, [&out, colour](const platform::Vec3& from, const platform::Vec3& node) {
            out.add(from, node, colour);
            out.add_cross(node, PathDrawing::k_node_sphere_radius, colour);
        });
    }
}

}  // namespace traffic
