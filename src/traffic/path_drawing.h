#pragma once
// The debug picture of a path for the window's scene panel: a line into each node from the one before
// it (into node 0 from the last node, or from the world origin when the path has one node) and a
// wire sphere of radius 0.3 at each node, in the path's colour.

#include <vector>

#include "platform/math/types.h"

namespace platform {
class DebugLines;
class Engine;
}  // namespace platform

namespace traffic {

class Path_maker;

struct PathLine {
    platform::Vec3 from{0.0f};
    platform::Vec3 to{0.0f};
};

struct PathDrawing {
    static constexpr float k_node_sphere_radius = 0.3f;  // metres
    platform::Vec4 colour{1.0f};
    std::vector<PathLine> lines;
    std::vector<platform::Vec3> node_spheres;  // centres
};

// Refreshes the path's `nodes` from its hierarchy (the drawing follows edits, not the start-up list)
// and writes the picture into `out`, replacing what it held.
void draw_path(Path_maker& path, PathDrawing& out);

// A debug-draw source: every active path of the scene, a line into each node and a cross the size of
// the node sphere at each node, in the path's colour.
void add_path_debug_lines(platform::Engine& engine, platform::DebugLines& out);

}  // namespace traffic
