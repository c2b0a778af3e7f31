#pragma once
// A headless engine with a navigation world over a 20 x 20 m floor centred on the origin, optionally
// with a 2 x 2 x 2 m box in the middle, and helpers for agents and obstacles.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_input.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "test_world.h"

namespace nav_test {

using platform::Vec3;

inline void add_box(platform::NavMeshInput& input, Vec3 centre, Vec3 size) {
    const Vec3 lo = centre - size * 0.5f;
    const Vec3 hi = centre + size * 0.5f;
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i)
        v.emplace_back((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    input.add_triangles(
        v, {2, 6, 7, 2, 7, 3, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3}, 0);
}

class NavigationTest : public ::testing::Test {
protected:
    static constexpr float k_radius = 0.4f;  // the default build radius

    test_support::TestWorld world;
    platform::NavigationWorld nav{world.engine()};

    void build_floor(bool with_box) {
        platform::NavMeshInput input;
        input.add_floor(Vec3(-10, 0, -10), Vec3(10, 0, 10), 0);
        if (with_box) add_box(input, Vec3(0, 1, 0), Vec3(2, 2, 2));
        ASSERT_TRUE(nav.build(input));
    }
    platform::NavMeshAgent& agent(Vec3 at, const std::string& name = "walker") {
        platform::GameObject& o = world.create(name);
        o.transform().set_position(at);
        return o.add_component<platform::NavMeshAgent>();
    }
    platform::NavMeshObstacle& obstacle(Vec3 at, Vec3 size, bool stationary_only = true) {
        platform::GameObject& o = world.create("obstacle");
        o.transform().set_position(at);
        auto& ob = o.add_component<platform::NavMeshObstacle>();
        ob.size = size;
        ob.carve_only_stationary = stationary_only;
        ob.set_enabled(false);
        ob.set_enabled(true);  // cut with the size set above
        return ob;
    }
};

// The horizontal distance from `p` to the footprint of an axis-aligned box of half size `half`.
inline float distance_to_footprint(Vec3 p, Vec3 centre, Vec3 half) {
    const float dx = std::max(0.0f, std::abs(p.x - centre.x) - half.x);
    const float dz = std::max(0.0f, std::abs(p.z - centre.z) - half.z);
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace nav_test
