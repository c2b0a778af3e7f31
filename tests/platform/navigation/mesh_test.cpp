/*
 * Covers what goes into the mesh and what can be asked of it: refusal of bad input, nearest-point
 * queries, area masks and gathering geometry from the scene. Input is a triangle list with one
 * area number per triangle, filled by hand or from static colliders, and a build turns it into the
 * mesh that queries and agents use. The walkable surface is narrower than the input, since edges
 * and walls are pulled back by the agent radius of 0.4 m. Many expected positions below follow
 * from that margin.
 */
#include "navigation_fixture.h"
#include "platform/core/layers.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace nav_test {
namespace {

TEST_F(NavigationTest, BadInputIsRefusedWithWhatIsWrong) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one breaks
        // a single thing in otherwise valid input, so the message can only be about that.
        void (*spoil)(platform::NavMeshInput&);
        const char* expected;
    };
    // One floor is two triangles with six indices and two areas. That is why removing one area
    // leaves a count of 1, and areas[1] belongs to the second triangle.
    const Case cases[] = {
        {"index out of range", [](platform::NavMeshInput& in) { in.indices[2] = 99; }, "index 2 (99)"},
        {"ragged index list", [](platform::NavMeshInput& in) { in.indices.push_back(0); },
         "not a multiple of 3"},
        {"area beyond 15", [](platform::NavMeshInput& in) { in.areas[1] = 16; }, "triangle 1 has area 16"},
        {"missing areas", [](platform::NavMeshInput& in) { in.areas.pop_back(); }, "area count 1"},
        {"not finite", [](platform::NavMeshInput& in) { in.vertices[0].y = platform::k_infinity; },
         "vertex 0 is not finite"},
        {"empty", [](platform::NavMeshInput& in) { in.clear(); }, "no triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good mesh is built first in each round, so has_mesh() being false later shows that the
        // failed build also dropped the old mesh.
        build_floor(false);
        platform::NavMeshInput input;
        input.add_floor(Vec3(-5, 0, -5), Vec3(5, 0, 5), 0);
        c.spoil(input);
        // Clears earlier messages, so the text looked for must come from the build below.
        world.log().clear();
        EXPECT_FALSE(nav.build(input));
        EXPECT_FALSE(nav.has_mesh()) << "a failed build leaves no half mesh";
        EXPECT_TRUE(world.log().contains(c.expected));
    }
}

TEST_F(NavigationTest, NearestPointFoundWithinTheDistanceAndTheAreaMask) {
    platform::NavMeshInput input;
    // The west floor ends at x = 0 and the east one starts at x = 2. After the 0.4 m margin their
    // walkable edges lie near -0.4 and 2.4.
    input.add_floor(Vec3(-10, 0, -10), Vec3(0, 0, 10), 0);  // area 0 west
    input.add_floor(Vec3(2, 0, -10), Vec3(12, 0, 10), 3);   // area 3 east, 2 m gap
    ASSERT_TRUE(nav.build(input));
    EXPECT_GT(nav.last_build().polygons, 0);

    struct Case {
        const char* name;
        Vec3 point;
        float max_distance;
        platform::NavAreaMask mask;
        bool found;
        float x;  // expected x of the hit when found
        int area;
    };
    // From x = 0.4 the west edge at -0.4 is 0.8 m away, within the 1.2 m allowed. In "east only"
    // the point lies on the west floor, but the mask excludes it, so the hit is 3.4 m away at x =
    // 2.4.
    const Case cases[] = {
        {"above the floor", Vec3(-5, 1.5f, 0), 2.0f, platform::k_all_nav_areas, true, -5.0f, 0},
        {"beside the west floor", Vec3(0.4f, 0, 0), 1.2f, platform::k_all_nav_areas, true, -0.4f, 0},
        {"beyond the distance", Vec3(-5, 3.0f, 0), 2.0f, platform::k_all_nav_areas, false, 0, -1},
        {"east only", Vec3(-1, 0, 0), 5.0f, 1u << 3, true, 2.4f, 3},
        {"mask with no built area", Vec3(-5, 0, 0), 5.0f, 1u << 5, false, 0, -1},
        {"empty mask", Vec3(-5, 0, 0), 5.0f, 0u, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::NavMeshHit hit;
        // The free function is given no navigation world, yet has to find the mesh built by the
        // fixture.
        EXPECT_EQ(platform::sample_position(c.point, c.max_distance, c.mask, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.x, 0.3f);  // edges are cut in 0.2 m cells
            EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
            EXPECT_LE(hit.distance, c.max_distance);
            EXPECT_EQ(hit.area, c.area);
        } else {
            // Exact, because callers may use the position without looking at the result.
            EXPECT_EQ(hit.position, Vec3(0.0f)) << "the flee point falls back to the zero vector";
        }
    }
}

TEST_F(NavigationTest, AgentsWalkOnlyTheAreasOfTheirMask) {
    platform::NavMeshInput input;
    input.add_floor(Vec3(-10, 0, -10), Vec3(10, 0, -2), 0);
    input.add_floor(Vec3(-10, 0, -2), Vec3(10, 0, 2), 1);  // a road across the middle
    input.add_floor(Vec3(-10, 0, 2), Vec3(10, 0, 10), 0);
    ASSERT_TRUE(nav.build(input));
    auto& a = agent(Vec3(0, 0, -6));
    // The mask has one bit per area number. Bit 0 alone leaves out the road, which is area 1 and
    // spans the full width, so there is no way round it.
    a.area_mask = 1u << 0;
    // The agent was enabled on creation, before its mask was set; switching it off and on attaches
    // it again under the new mask.
    a.set_enabled(false);
    a.set_enabled(true);
    // Succeeds although the goal is out of reach: the path then leads to the nearest point that
    // can be reached.
    ASSERT_TRUE(a.set_destination(Vec3(0, 0, 6)));
    EXPECT_LT(a.transform().position().z, -2.0f);
    world.run_for(5.0f);
    // The road begins at z = -2, and one radius of slack allows for a halt right at its edge.
    EXPECT_LT(a.transform().position().z, -2.0f + k_radius) << "never crossed the road";
}

TEST_F(NavigationTest, StaticCollidersOnChosenLayersBecomeTheMesh) {
    // Physics has to exist before the colliders are added below.
    platform::PhysicsWorld physics(world.engine());
    // Returns the object so that a caller can add a body, mark a trigger or change the layer in
    // the same statement.
    auto solid = [&](const char* name, Vec3 at, Vec3 size) -> platform::GameObject& {
        platform::GameObject& o = world.create(name);
        o.transform().set_position(at);
        o.add_component<platform::BoxCollider>().set_size(size);
        return o;
    };
    solid("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    // As long as the ground in z, so no gap is left at either end to walk round.
    solid("wall", Vec3(0, 1, 0), Vec3(0.5f, 2, 20));  // splits the ground in two
    solid("crate", Vec3(-5, 0.5f, 5), Vec3(1, 1, 1)).add_component<platform::RigidBody>();  // moves: ignored
    solid("trigger", Vec3(5, 1, 5), Vec3(2, 2, 2))
        .get_component<platform::BoxCollider>()
        ->set_is_trigger(true);
    platform::GameObject& other = solid("other layer", Vec3(-5, 1, -5), Vec3(2, 2, 2));
    other.set_layer(5);

    platform::NavMeshInput input;
    // The mask is all layers except 5. Of the five boxes only the ground and the wall count: the
    // crate has a rigid body, one box is a trigger and the last is on layer 5.
    EXPECT_EQ(platform::gather_static_geometry(world.scene(), ~(platform::LayerMask{1} << 5), 0, input), 2);
    ASSERT_TRUE(nav.build_from_scene(~(platform::LayerMask{1} << 5)));

    platform::NavMeshHit hit;
    // The places of the three boxes left out. Had one been gathered, it would have cut a hole
    // larger than the 0.3 m search distance there.
    for (Vec3 open : {Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(-5, 0, -5)}) {
        EXPECT_TRUE(nav.sample_position(open, 0.3f, platform::k_all_nav_areas, hit))
            << open.x << "," << open.z;
    }
    auto& a = agent(Vec3(-5, 0, 0));
    // The wall cuts the east half off: the path ends at the nearest reachable point, by the wall.
    ASSERT_TRUE(a.set_destination(Vec3(5, 0, 0)));
    // From x = -5 to the wall's face at -0.25, less the 0.4 m margin, is 4.35 m.
    EXPECT_NEAR(a.remaining_distance(), 5.0f - 0.25f - k_radius, 0.3f);
    // The last corner is where the path ends, and it must be on the agent's side of the wall.
    EXPECT_LT(a.corner(a.corner_count() - 1).x, 0.0f);
}

}  // namespace
}  // namespace nav_test
