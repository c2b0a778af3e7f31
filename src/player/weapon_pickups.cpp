/*
 * Builds one pickup per weapon table entry along a level line from the start point. Each holder
 * gets a visible box and a separate trigger sphere as children, so both follow the holder's
 * position and active state.
 */
#include "player/weapon_pickups.h"

#include <string>

#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_guns_content.h"
#include "player/player_spawn.h"

namespace player {

void place_weapon_pickups(platform::Scene& scene, platform::Vec3 start_position,
                          platform::Vec3 start_forward) {
    platform::Vec3 forward(start_forward.x, 0.0f, start_forward.z);
    // A zero or vertical direction has no level part to normalise, so the default forward replaces
    // it; (3, 4, 0) becomes (1, 0, 0).
    forward = platform::length(forward) > 1e-5f ? platform::normalized(forward) : platform::k_forward;
    const int volumes = layer_named("Volumes");
    float distance = k_first_pickup_distance;
    for (const WeaponDesc& desc : k_weapons) {
        const std::string holder_name = std::string("Pickup_") + desc.name;
        platform::GameObject& holder = scene.create_object(holder_name);
        // Holders stand 4, 9, 14 metres out and so on, raised half a metre above the start height.
        holder.transform().set_position(start_position + forward * distance +
                                        platform::Vec3(0.0f, 0.5f, 0.0f));
        holder.transform().set_rotation(platform::look_rotation(forward, platform::k_up));
        platform::GameObject& look = scene.create_object("Look", &holder.transform());
        // Local z runs along the row, so long guns differ from pistols by box length.
        look.transform().set_local_scale(platform::Vec3(0.12f, 0.12f, desc.rifle ? 0.8f : 0.3f));
        auto& mesh = look.add_component<platform::MeshRenderer>();
        mesh.mesh = platform::PrimitiveMesh::box;
        mesh.colour = platform::Vec4(0.95f, 0.75f, 0.15f, 1.0f);

        platform::GameObject& trigger = scene.create_object(desc.name, &holder.transform());
        trigger.set_tag(desc.rifle ? "Pickable_Rifles" : "Pickable_guns");
        // A negative index means the layer was not found, and the trigger keeps its initial layer.
        if (volumes >= 0) trigger.set_layer(volumes);
        auto& sphere = trigger.add_component<platform::SphereCollider>();
        sphere.set_radius(0.8f);
        sphere.set_is_trigger(true);
        distance += k_pickup_spacing;
    }
}

}  // namespace player
