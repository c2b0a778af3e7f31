// Surface materials: each contact point gets the friction and bounciness of its two colliders,
// combined by the stronger of their rules, when the contact starts.

#include <algorithm>

#include "platform/physics/detail/world_impl.h"

namespace platform {

float combine_material(float a, PhysicsCombine rule_a, float b, PhysicsCombine rule_b) {
    switch (std::max(rule_a, rule_b)) {
        case PhysicsCombine::average:
            return 0.5f * (a + b);
        case PhysicsCombine::minimum:
            return std::min(a, b);
        case PhysicsCombine::multiply:
            return a * b;
        case PhysicsCombine::maximum:
            return std::max(a, b);
    }
    return 0.5f * (a + b);
}

namespace detail {
namespace {

// The collider a contact's side stands for: a body's part carries its collider on the child shape,
// a collider with its own object on the object.
const Collider* contact_collider(const btCollisionObjectWrapper* side) {
    if (const auto* c = static_cast<const Collider*>(side->getCollisionShape()->getUserPointer())) return c;
    const auto* p = static_cast<const Participant*>(side->getCollisionObject()->getUserPointer());
    return p ? p->collider : nullptr;
}

}  // namespace

bool contact_added(btManifoldPoint& point, const btCollisionObjectWrapper* side0, int, int,
                   const btCollisionObjectWrapper* side1, int, int) {
    const Collider* a = contact_collider(side0);
    const Collider* b = contact_collider(side1);
    if (!a || !b) return false;
    point.m_combinedFriction =
        combine_material(a->friction, a->friction_combine, b->friction, b->friction_combine);
    point.m_combinedRestitution =
        combine_material(a->bounciness, a->bounce_combine, b->bounciness, b->bounce_combine);
    return true;
}

}  // namespace detail
}  // namespace platform
