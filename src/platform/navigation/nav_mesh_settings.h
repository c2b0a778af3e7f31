#pragma once
// How the navigation mesh is built and how much work one query may do.

#include "platform/math/types.h"

namespace platform {

struct NavMeshSettings {
    // The agent the mesh is cut for: walls are kept `agent_radius` away, ceilings `agent_height` above.
    float agent_radius = 0.4f;      // metres
    float agent_height = 1.8f;      // metres
    float agent_max_climb = 0.4f;   // step height, metres
    float agent_max_slope = 45.0f;  // degrees
    // Voxel size: half the agent radius across keeps the radius within one cell of exact.
    float cell_size = 0.2f;    // metres
    float cell_height = 0.1f;  // metres
    int tile_cells = 64;       // tile edge in cells (12.8 m): an obstacle change rebuilds only its tiles
    int max_obstacles = 256;   // enabled obstacles at once; more are refused with a log line
    // Caps on one path plan, so no single call spikes a frame: the search visits at most this many
    // polygons and the corridor holds at most this many (a longer path ends at its best partial point).
    int max_search_nodes = 2048;
    int max_path_polygons = 256;
    // An agent switched on within this box (half extents) of the mesh attaches at the nearest point.
    Vec3 attach_search_extents{2.0f, 2.0f, 2.0f};
};

// What the last build did; the build time is wall-clock milliseconds.
struct NavMeshBuildStats {
    bool built = false;
    int tiles = 0;
    int layers = 0;
    int polygons = 0;
    double milliseconds = 0.0;
};

}  // namespace platform
