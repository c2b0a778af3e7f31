#pragma once
// One hit of a ray or sphere cast.

#include "platform/math/types.h"

namespace platform {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct RaycastHit {
    Vec3 point{0.0f};       // world; for sphere casts the contact point on the hit surface
    Vec3 normal{0.0f};      // world, unit, facing back towards the query
    float distance = 0.0f;  // metres along the direction from the origin (sphere casts: travel of the centre)
    Collider* collider = nullptr;  // valid until that collider is destroyed

    GameObject* game_object() const;
    Transform* transform() const;
    Transform* root() const;
    RigidBody* rigid_body() const;  // the collider's attached body, or null
};

}  // namespace platform
