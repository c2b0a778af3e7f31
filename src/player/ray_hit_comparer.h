/*
 * Strict less-than, as `std::sort` requires; equal distances count as equivalent.
 */
#pragma once

#include "platform/physics/raycast_hit.h"

// Orders hits nearest first.
struct RayHitComparer {
    bool operator()(const platform::RaycastHit& a, const platform::RaycastHit& b) const {
        return a.distance < b.distance;
    }
};
