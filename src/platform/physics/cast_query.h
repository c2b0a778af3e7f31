#pragma once
// One nearest-hit ray or sphere cast of a batch handed to `PhysicsWorld::cast_together`, with its answer.

#include <optional>

#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

struct CastQuery {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float max_distance = 0.0f;
    bool sphere = false;  // a sphere cast of `radius`; else a ray
    float radius = 0.0f;
    std::optional<LayerMask> mask;  // none: the default query mask
    QueryTriggers triggers = QueryTriggers::use_global;

    // The answer, as `raycast` or `sphere_cast` gives it.
    bool found = false;
    RaycastHit hit;
};

}  // namespace platform
