#pragma once
// The node layout every path uses, for the city generator and tests: a path object carrying
// Path_maker whose direct children are the nodes, in ring order, each a small trigger sphere on the
// layer of its path kind (forward lane, backward lane, pedestrian path) and without children.

#include <span>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace traffic {

class Path_maker;

struct PathNodeLayout {
    int layer = 0;                // physics layer of the node colliders
    float trigger_radius = 0.5f;  // metres
    platform::Vec4 line_color{1.0f};
};

// Builds the path inside one scene build, so the node list is complete when the path wakes.
Path_maker& build_path(platform::Scene& scene, std::string name,
                       std::span<const platform::Vec3> node_positions, const PathNodeLayout& layout,
                       platform::Transform* parent = nullptr);

}  // namespace traffic
