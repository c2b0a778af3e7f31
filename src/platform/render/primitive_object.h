#pragma once
// The one way scenes built from code make an object drawn as a unit primitive: named, placed under
// `parent` (or at the top), scaled to its size and coloured. Colliders, layers and tags stay the
// caller's.

#include <string>

#include "platform/math/types.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

class GameObject;
class Scene;
class Transform;

// `local_position` is in `parent`'s space (the world's without a parent); `scale` sizes the unit
// primitive in metres.
GameObject& create_primitive_object(Scene& scene, std::string name, Transform* parent, PrimitiveMesh mesh,
                                    Vec3 local_position, Vec3 scale, Vec4 colour, std::string texture = {});

}  // namespace platform
