#pragma once
// A waypoint ring. Its nodes are the direct children of the path object (each without children, so a
// node's index equals its sibling index); after the last node comes node 0.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"

namespace traffic {

class Path_maker : public platform::Behaviour {
    BOROUGH_COMPONENT(Path_maker)
public:
    platform::Vec4 line_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<platform::Ref<platform::Transform>> nodes;  // read only by the debug drawing
    std::vector<platform::Ref<platform::Transform>> optimized_list_of_nodes;

    // Filled in awake so readers that start before this path already see the nodes, and again at
    // start for nodes added after awake.
    void awake() override;
    void start() override;

    // Every active transform under the path object, depth first, without the path's own.
    void rebuild_node_list();
    void collect_active_nodes(std::vector<platform::Ref<platform::Transform>>& out) const;

    int node_count() const { return static_cast<int>(optimized_list_of_nodes.size()); }
    // The node at `index` wrapped into [0, count): an inactive node or a node with children can make
    // a sibling index run past the list, and a ring continues at 0 anyway. Null for an empty path or
    // a node destroyed since start.
    platform::Transform* node(int index) const;

    static void declare(auto& t) {
        t.field("line_color", &Path_maker::line_color);
        t.field("nodes", &Path_maker::nodes);
        t.field("optimized_list_of_nodes", &Path_maker::optimized_list_of_nodes);
    }
};

// index wrapped into [0, count), negative indices included; 0 when count <= 0.
int wrap_node_index(int index, int count);

}  // namespace traffic
