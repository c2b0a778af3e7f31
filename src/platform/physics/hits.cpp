/*
 * Resolves a hit or a contact to the objects around its collider, looked up at each call; without
 * a collider the accessors give null.
 */
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

GameObject* RaycastHit::game_object() const {
    return collider ? &collider->game_object() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->game_object().transform() : nullptr;
}
Transform* RaycastHit::root() const {
    return collider ? &collider->game_object().transform().root() : nullptr;
}
// Can be null for a real hit too, since static geometry has no attached body.
RigidBody* RaycastHit::rigid_body() const {
    return collider ? collider->attached_rigid_body() : nullptr;
}

GameObject* Collision::game_object() const {
    return collider ? &collider->game_object() : nullptr;
}

}  // namespace platform
