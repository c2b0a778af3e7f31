#include "traffic/path_maker.h"

#include "platform/core/game_object.h"

namespace traffic {
namespace {

// Judged by the objects' own flags below the path: when a scene build ends, the path wakes before its
// children are marked active in the hierarchy.
void append_active_descendants(const platform::Transform& parent,
                               std::vector<platform::Ref<platform::Transform>>& out) {
    for (platform::Transform* child : parent.children()) {
        if (!child->game_object().active_self()) continue;
        out.emplace_back(child);
        append_active_descendants(*child, out);
    }
}

}  // namespace

int wrap_node_index(int index, int count) {
    if (count <= 0) return 0;
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

void Path_maker::awake() {
    rebuild_node_list();
}

void Path_maker::start() {
    rebuild_node_list();
}

void Path_maker::rebuild_node_list() {
    optimized_list_of_nodes.clear();
    collect_active_nodes(optimized_list_of_nodes);
}

void Path_maker::collect_active_nodes(std::vector<platform::Ref<platform::Transform>>& out) const {
    out.clear();
    append_active_descendants(transform(), out);
}

platform::Transform* Path_maker::node(int index) const {
    if (optimized_list_of_nodes.empty()) return nullptr;
    return optimized_list_of_nodes[static_cast<std::size_t>(wrap_node_index(index, node_count()))].get();
}

}  // namespace traffic
