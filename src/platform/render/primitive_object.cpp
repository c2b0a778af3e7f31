/*
 * Makes the object in the scene, poses it, then adds and fills its renderer, returning a reference
 * to the scene's object.
 */
#include "platform/render/primitive_object.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

GameObject& create_primitive_object(Scene& scene, std::string name, Transform* parent, PrimitiveMesh mesh,
                                    Vec3 local_position, Vec3 scale, Vec4 colour, std::string texture) {
    GameObject& object = scene.create_object(std::move(name), parent);
    object.transform().set_local_position(local_position);
    // Relative to the parent, so the scale equals metres only while nothing above is scaled.
    object.transform().set_local_scale(scale);
    auto& look = object.add_component<MeshRenderer>();
    look.mesh = mesh;
    look.colour = colour;
    look.texture = std::move(texture);
    return object;
}

}  // namespace platform
