#pragma once
// What on_collision_enter receives: the other side of one collider pair that began touching.

#include <array>

#include "platform/math/types.h"

namespace platform {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};         // world, on the other collider's surface
    Vec3 normal{0.0f};        // world, unit, from the other collider towards the receiver
    float separation = 0.0f;  // metres; negative when penetrating
    Collider* this_collider = nullptr;
    Collider* other_collider = nullptr;
};

struct Collision {
    static constexpr int k_max_contacts = 4;

    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidbody = nullptr;  // the other collider's body, or null for static geometry
    // Receiver's body velocity minus the other body's, both read after the step (m/s).
    Vec3 relative_velocity{0.0f};
    // The other body's velocity as it came into the step that brought the contact (m/s): how fast it
    // struck, before the contact slowed it. Zero for static geometry.
    Vec3 impact_velocity{0.0f};
    std::array<ContactPoint, k_max_contacts> contacts{};
    int contact_count = 0;

    GameObject* game_object() const;  // the other collider's object
};

}  // namespace platform
