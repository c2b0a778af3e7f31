/*
 * Declares free functions that spare game code from holding a world pointer: each call finds the
 * world for itself. Single casts answer with a bool and fill one hit, the others fill a span that
 * the caller owns and return a count, and a batch writes its answers into its queries.
 */
#pragma once
// Queries against the current engine's physics world, for game code. With no physics world every
// query finds nothing. Semantics as PhysicsWorld's.

#include <optional>
#include <span>

#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "platform/physics/cast_query.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

class Collider;
class PhysicsWorld;

// Null when no engine is current or it has no physics system, so check it before use.
PhysicsWorld* physics_world();
LayerMask default_query_mask();

// An omitted mask goes to the world as an empty optional, which stays distinct from an explicit
// mask of 0.
bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
             std::optional<LayerMask> mask = std::nullopt,
             QueryTriggers triggers = QueryTriggers::use_global);
int raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::span<RaycastHit> hits,
                std::optional<LayerMask> mask = std::nullopt,
                QueryTriggers triggers = QueryTriggers::use_global);
bool sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance, RaycastHit& hit,
                 std::optional<LayerMask> mask = std::nullopt,
                 QueryTriggers triggers = QueryTriggers::use_global);
int sphere_cast_all(Vec3 origin, float radius, Vec3 direction, float max_distance, std::span<RaycastHit> hits,
                    std::optional<LayerMask> mask = std::nullopt,
                    QueryTriggers triggers = QueryTriggers::use_global);
// Without a physics world every query finds nothing.
void cast_together(std::span<CastQuery> queries, CastMemo* memo = nullptr);
// Gives bare collider pointers without owning them; read only as many entries as the returned
// count.
int overlap_sphere(Vec3 centre, float radius, std::span<Collider*> out,
                   std::optional<LayerMask> mask = std::nullopt,
                   QueryTriggers triggers = QueryTriggers::use_global);

}  // namespace platform
