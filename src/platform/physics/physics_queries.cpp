/*
 * Forwards each query to the physics world of the current engine, which is looked up anew on every
 * call and not cached. When there is no engine, or the engine has no physics system, the functions
 * return their empty result themselves: false, zero or cleared flags.
 */
#include "platform/physics/physics_queries.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

PhysicsWorld* physics_world() {
    Engine* e = Engine::current();
    return e ? e->find_system<PhysicsWorld>() : nullptr;
}

// The fallback covers all layers, so a caller that combines this mask with its own still gets a
// usable value without a world.
LayerMask default_query_mask() {
    const PhysicsWorld* w = physics_world();
    return w ? w->default_query_mask() : k_all_layers;
}

bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit, std::optional<LayerMask> mask,
             QueryTriggers triggers) {
    PhysicsWorld* w = physics_world();
    // Without a world the call ends here and `hit` keeps what it held before, so it means
    // something only after a true result.
    return w && w->raycast(origin, direction, max_distance, hit, mask, triggers);
}

int raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::span<RaycastHit> hits,
                std::optional<LayerMask> mask, QueryTriggers triggers) {
    PhysicsWorld* w = physics_world();
    return w ? w->raycast_all(origin, direction, max_distance, hits, mask, triggers) : 0;
}

bool sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance, RaycastHit& hit,
                 std::optional<LayerMask> mask, QueryTriggers triggers) {
    PhysicsWorld* w = physics_world();
    return w && w->sphere_cast(origin, radius, direction, max_distance, hit, mask, triggers);
}

int sphere_cast_all(Vec3 origin, float radius, Vec3 direction, float max_distance, std::span<RaycastHit> hits,
                    std::optional<LayerMask> mask, QueryTriggers triggers) {
    PhysicsWorld* w = physics_world();
    return w ? w->sphere_cast_all(origin, radius, direction, max_distance, hits, mask, triggers) : 0;
}

void cast_together(std::span<CastQuery> queries, CastMemo* memo) {
    if (PhysicsWorld* w = physics_world()) {
        w->cast_together(queries, memo);
        return;
    }
    // The batch has no return value, so the answer lies in each query's flag. It is cleared here
    // because a reused query could still say found from an earlier call. The other fields and the
    // memo stay as they were.
    for (CastQuery& query : queries)
        query.found = false;
}

int overlap_sphere(Vec3 centre, float radius, std::span<Collider*> out, std::optional<LayerMask> mask,
                   QueryTriggers triggers) {
    PhysicsWorld* w = physics_world();
    return w ? w->overlap_sphere(centre, radius, out, mask, triggers) : 0;
}

}  // namespace platform
