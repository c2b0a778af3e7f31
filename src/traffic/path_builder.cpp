/*
 * Builds a path object with one trigger sphere per given position as its child, named node_0,
 * node_1 and so on in input order. An empty span gives a path without nodes.
 */
#include "traffic/path_builder.h"

#include "platform/physics/primitive_colliders.h"
#include "traffic/path_maker.h"

namespace traffic {

Path_maker& build_path(platform::Scene& scene, std::string name,
                       std::span<const platform::Vec3> node_positions, const PathNodeLayout& layout,
                       platform::Transform* parent) {
    scene.begin_build();
    platform::GameObject& path_object = scene.create_object(std::move(name), parent);
    Path_maker& path = path_object.add_component<Path_maker>();
    path.line_color = layout.line_color;
    for (std::size_t i = 0; i < node_positions.size(); ++i) {
        platform::GameObject& node =
            scene.create_object("node_" + std::to_string(i), &path_object.transform());
        node.set_layer(layout.layer);
        // Set after parenting and as a world position, so the given points hold wherever the
        // parent stands.
        node.transform().set_position(node_positions[i]);
        auto& trigger = node.add_component<platform::SphereCollider>();
        trigger.set_radius(layout.trigger_radius);
        trigger.set_is_trigger(true);
    }
    scene.end_build();
    return path;
}

}  // namespace traffic
