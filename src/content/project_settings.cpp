#include "content/project_settings.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace content {

int project_layer(std::string_view name) {
    for (const ProjectLayer& layer : k_project_layers) {
        if (layer.name == name) return layer.index;
    }
    return -1;
}

void apply_project_settings(platform::Engine& engine) {
    for (const ProjectLayer& layer : k_project_layers)
        engine.layers().set_name(layer.index, std::string(layer.name));

    platform::PhysicsWorld* physics = engine.find_system<platform::PhysicsWorld>();
    if (!physics) return;
    const int ragdoll = project_layer("RagdollLayer");
    physics->set_layer_collision(ragdoll, project_layer("Player"), false);
    physics->set_layer_collision(ragdoll, project_layer("Enemy"), false);
    platform::LayerMask not_queried = 0;
    // Trigger volumes count only for queries that name their layers (the AI's shots meet the car entry
    // and near-miss volumes): ground probes and wheels must not stand on them.
    for (std::string_view name :
         {"CarPathFwd", "CarPathBwd", "HumanPath", "Volumes", "CarEntry", "NearMiss"}) {
        const int layer = project_layer(name);
        not_queried |= platform::LayerMask{1} << layer;
        if (name == "Volumes" || name == "CarEntry") continue;
        // Nodes are only ever found by overlap queries, and the near-miss volume only by shots; they
        // never take part in contacts or triggers.
        for (int other = 0; other < platform::k_layer_count; ++other)
            physics->set_layer_collision(layer, other, false);
    }
    physics->set_not_queried_by_default(not_queried);
}

}  // namespace content
