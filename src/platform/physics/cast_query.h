#pragma once
// One nearest-hit ray or sphere cast of a batch handed to `PhysicsWorld::cast_together`, with its answer.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

class RigidBody;

namespace detail {
struct CastMemoAccess;
}

struct CastQuery {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float max_distance = 0.0f;
    bool sphere = false;  // a sphere cast of `radius`; else a ray
    float radius = 0.0f;
    std::optional<LayerMask> mask;  // none: the default query mask
    QueryTriggers triggers = QueryTriggers::use_global;
    // A body the caster knows holds the start in its collider (a character's capsule round its ground
    // probe): while that is the body's only collider, the cast leaves it out without reading its shape,
    // as a cast ignores what it starts inside anyway. A standalone volume riding on it is still met.
    const RigidBody* starts_inside = nullptr;

    // The answer, as `raycast` or `sphere_cast` gives it.
    bool found = false;
    RaycastHit hit;
};

// What a caster keeps between its steps for `cast_together` (a character's ground probe and headroom
// cast): the resting leaves of the broadphase round it (static geometry, triggers, sleeping bodies),
// walked for again only once its casts leave that room or something resting changed. A copy starts empty.
class CastMemo {
public:
    CastMemo() = default;
    CastMemo(const CastMemo&) {}
    CastMemo& operator=(const CastMemo&) {
        version_ = 0;
        own_entry_version_ = 0;
        return *this;
    }

private:
    friend struct detail::CastMemoAccess;
    static constexpr int k_capacity = 24;
    std::uint64_t version_ = 0;  // the world's resting version it was taken at; 0: nothing kept
    Vec3 min_{0.0f};
    Vec3 max_{0.0f};
    int count_ = 0;
    std::array<const void*, k_capacity> leaves_{};
    // The broadphase entry of the body its casts start inside, while that body has one collider;
    // good while the world's entry version it was read at stands.
    const RigidBody* own_body_ = nullptr;
    const void* own_entry_ = nullptr;
    std::uint64_t own_entry_version_ = 0;
};

}  // namespace platform
