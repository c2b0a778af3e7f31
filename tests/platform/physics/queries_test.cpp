/*
 * Checks ray casts, sphere casts and overlap queries against scenes small enough to work out each
 * expected distance by hand. A test builds its objects through the fixture, usually runs one step,
 * and then queries. Several go on to change a collider, a layer or a radius and query again with
 * no step between, which pins down that such changes take effect at once. Tests that only care
 * which object comes first use first_hit, which reduces a ray to a name.
 */
#include <array>
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/physics_queries.h"

namespace physics_test {
namespace {

using platform::Collider;
using platform::QueryTriggers;
using platform::RaycastHit;

class QueryTest : public PhysicsTest {
protected:
    // Names the layer in this engine's table and hands the index back, so a test can shift it into
    // a mask or give it to an object, and can also look the layer up by name.
    int layer(const std::string& name, int index) {
        world.engine().layers().set_name(index, name);
        return index;
    }
    // Goes through the free function, which is given no world, while most other checks call the
    // physics member directly. An empty mask means the world's default one, and "none" stands for
    // a miss within 100 m.
    std::string first_hit(Vec3 origin, Vec3 direction, std::optional<platform::LayerMask> mask = std::nullopt,
                          QueryTriggers triggers = QueryTriggers::use_global) {
        RaycastHit hit;
        if (!platform::raycast(origin, direction, 100.0f, hit, mask, triggers)) return "none";
        return hit.game_object()->name();
    }
};

TEST_F(QueryTest, a_ray_reports_point_normal_distance_and_the_colliders_body_and_root) {
    platform::GameObject& car = object("car", Vec3(0, 0, 10));
    platform::RigidBody& car_body = body(car, 1.0f, false);
    box("door", Vec3(0, 0, 10), Vec3(2), &car.transform());
    steps(1);
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 9 and not 4.5: it is measured
    // in metres, not in multiples of the direction. The box is 2 m deep around z = 10, so its near
    // face is at z = 9.
    ASSERT_TRUE(physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 2), platform::k_infinity, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.game_object()->name(), "door");
    // The collider sits on the child and the body on its parent, so the hit has to lead from the
    // door up to the car.
    EXPECT_EQ(hit.rigid_body(), &car_body);
    EXPECT_EQ(hit.root(), &car.transform());
    EXPECT_FALSE(physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 8.0f, hit)) << "beyond max distance";
    EXPECT_FALSE(physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 0), 100.0f, hit)) << "zero direction";
}

TEST_F(QueryTest, short_rays_down_onto_a_large_turned_box_all_hit_its_top_exactly) {
    // A city-sized ground box: an iterative ray test loses the hit on some of these short probes.
    platform::GameObject& ground = box("ground", Vec3(100, -0.5f, 0), Vec3(1000, 1, 800));
    // A turn about Y leaves the top flat at y = 0 (centre -0.5 plus half the height of 1), but the
    // box no longer lines up with the world axes.
    ground.transform().set_euler_angles(Vec3(0, 30, 0));
    steps(1);
    int missed = 0;
    for (int i = 0; i < 200; ++i) {
        // Twenty columns and ten rows: x runs from -60 to 263 and z from -90 to 117. That is well
        // inside the turned box, so each probe has ground under it and a miss can only come from
        // the ray test.
        const Vec3 feet(static_cast<float>(i % 20) * 17.0f - 60.0f, 0.0f,
                        static_cast<float>(i / 20) * 23.0f - 90.0f);
        RaycastHit hit;
        if (!physics.raycast(feet + Vec3(0, 0.1f, 0), Vec3(0, -1, 0), 0.3f, hit)) {
            // Misses are counted instead of ending the test, so a failure shows how many of the
            // 200 probes were lost.
            ++missed;
            continue;
        }
        EXPECT_EQ(hit.game_object()->name(), "ground");
        EXPECT_NEAR(hit.distance, 0.1f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
    EXPECT_EQ(missed, 0);
    RaycastHit hit;
    // From the side, through a turned face; from inside, nothing.
    ASSERT_TRUE(physics.raycast(Vec3(100, -0.5f, -1000), Vec3(0, 0, 1), 2000.0f, hit));
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-5f);
    // The face met here is turned by 30 degrees, so its normal has z = -cos 30, about -0.87. The
    // neighbouring face would give -0.5, so the bound also tells the two apart.
    EXPECT_LT(hit.normal.z, -0.5f);
    EXPECT_FALSE(physics.raycast(Vec3(100, -0.5f, 0), Vec3(0, -1, 0), 0.3f, hit));
}

TEST_F(QueryTest, sphere_casts_past_a_turned_box_hit_only_within_their_radius) {
    platform::GameObject& block = box("block", Vec3(0, 0, 0), Vec3(4, 2, 4));
    block.transform().set_euler_angles(Vec3(0, 45, 0));
    steps(1);
    const float corner = 2.0f * std::sqrt(2.0f);  // the turned block's corner on +x
    struct Case {
        const char* what;
        Vec3 origin, direction;
        bool hits;
    };
    // With a radius of 0.5, passing the corner at 0.45 must hit and at 0.55 must miss. The top is
    // at y = 1, so a centre at 1.45 overlaps it by 0.05. A centre at 1.52 starts 0.02 clear of it,
    // and there only the direction decides: falling hits, rising does not.
    const Case cases[] = {
        {"grazing the corner inside the radius", Vec3(corner + 0.45f, 0, -5), Vec3(0, 0, 1), true},
        {"passing the corner outside the radius", Vec3(corner + 0.55f, 0, -5), Vec3(0, 0, 1), false},
        {"over the top inside the radius", Vec3(0, 1.45f, -5), Vec3(0, 0, 1), true},
        {"rising from just above the top", Vec3(0, 1.52f, 0), Vec3(0, 1, 0), false},
        {"falling from just above the top", Vec3(0, 1.52f, 0), Vec3(0, -1, 0), true},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(physics.sphere_cast(c.origin, 0.5f, c.direction, 20.0f, hit), c.hits) << c.what;
    }
}

TEST_F(QueryTest, rays_and_casts_skip_a_collider_containing_their_origin_but_overlaps_report_it) {
    platform::GameObject& shooter = object("shooter", Vec3(0, 1, 0));
    auto& capsule = shooter.add_component<platform::CapsuleCollider>();
    capsule.set_height(2.0f);
    capsule.set_radius(0.4f);
    box("wall", Vec3(0, 1, 5), Vec3(4, 4, 1));
    steps(1);
    // The capsule spans y = 0 to 2 with radius 0.4, so an origin at y = 1.5 on its axis lies
    // inside it.
    EXPECT_EQ(first_hit(Vec3(0, 1.5f, 0), Vec3(0, 0, 1)), "wall");
    std::array<RaycastHit, 4> hits;
    EXPECT_EQ(physics.raycast_all(Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 100.0f, hits), 1);
    RaycastHit hit;
    ASSERT_TRUE(physics.sphere_cast(Vec3(0, 1, 0), 0.3f, Vec3(0, 0, 1), 100.0f, hit));
    EXPECT_EQ(hit.game_object()->name(), "wall");
    // A sphere cast's distance is how far the centre travels before contact: the wall's face is at
    // z = 4.5, less the radius of 0.3, which gives 4.2.
    EXPECT_NEAR(hit.distance, 4.5f - 0.3f, 1e-2f);
    // From outside, the capsule is hit.
    EXPECT_EQ(first_hit(Vec3(0, 1.5f, -5), Vec3(0, 0, 1)), "shooter");
    std::array<Collider*, 4> found{};
    ASSERT_EQ(physics.overlap_sphere(Vec3(0, 1, 0), 0.1f, found), 1);
    EXPECT_EQ(found[0], &capsule);
}

TEST_F(QueryTest, triggers_count_as_hits_unless_the_query_or_the_settings_leave_them_out) {
    platform::GameObject& volume = box("volume", Vec3(0, 0, 3), Vec3(2));
    volume.get_component<Collider>()->set_is_trigger(true);
    box("wall", Vec3(0, 0, 6), Vec3(2));
    steps(1);
    struct Case {
        const char* behaviour;
        bool global;
        QueryTriggers triggers;
        const char* expected;
    };
    const Case cases[] = {
        {"by default a trigger on the ray is the first hit", true, QueryTriggers::use_global, "volume"},
        {"a query can ignore triggers", true, QueryTriggers::ignore, "wall"},
        {"the global setting can leave triggers out", false, QueryTriggers::use_global, "wall"},
        {"a query can ask for triggers against the setting", false, QueryTriggers::collide, "volume"},
    };
    for (const Case& c : cases) {
        // The setting belongs to the world and lasts from one case to the next, so each case has
        // to set it again.
        physics.set_queries_hit_triggers(c.global);
        EXPECT_EQ(first_hit(Vec3(0, 0, 0), Vec3(0, 0, 1), std::nullopt, c.triggers), c.expected)
            << c.behaviour;
        RaycastHit hit;
        ASSERT_TRUE(
            physics.sphere_cast(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1), 100.0f, hit, std::nullopt, c.triggers));
        EXPECT_EQ(hit.game_object()->name(), c.expected) << c.behaviour << " (sphere cast)";
    }
}

TEST_F(QueryTest, disabled_colliders_and_colliders_on_inactive_objects_are_invisible_at_once) {
    platform::GameObject& near_box = box("near", Vec3(0, 0, 3), Vec3(1));
    platform::GameObject& far_box = box("far", Vec3(0, 0, 6), Vec3(1));
    box("back", Vec3(0, 0, 9), Vec3(1));
    steps(1);
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1)), "near");
    // No step runs from here on; each query has to see the change made just before it.
    near_box.get_component<Collider>()->set_enabled(false);
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1)), "far");
    far_box.set_active(false);
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1)), "back");
    std::array<Collider*, 8> found{};
    // The sphere reaches from z = 2.5 to 6.5. The near and far boxes each come within 1 m of its
    // centre, while the back box starts 4 m away, so the count depends only on the two that were
    // switched.
    EXPECT_EQ(physics.overlap_sphere(Vec3(0, 0, 4.5f), 2.0f, found), 0);
    near_box.get_component<Collider>()->set_enabled(true);
    far_box.set_active(true);
    EXPECT_EQ(physics.overlap_sphere(Vec3(0, 0, 4.5f), 2.0f, found), 2);
}

TEST_F(QueryTest, the_default_mask_leaves_out_not_queried_layers_and_a_layer_change_applies_at_once) {
    const int nodes = layer("CarPathFwd", 8);
    const int enemy = layer("Enemy", 9);
    // This shapes only the mask used when a query names none. An explicit mask is taken as it is,
    // which is why k_all_layers still finds the node.
    physics.set_not_queried_by_default(platform::LayerMask{1} << nodes);
    platform::GameObject& node = box("node", Vec3(0, 0, 3), Vec3(1));
    node.set_layer(nodes);
    platform::GameObject& guard = box("guard", Vec3(0, 0, 6), Vec3(1));
    steps(1);
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1)), "guard");
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1), platform::k_all_layers), "node");
    const platform::LayerMask enemies = world.engine().layers().mask({"Enemy"});
    // Both boxes are on the ray, but the node is on layer 8 and the guard has not been moved to
    // layer 9 yet, so neither is in the mask.
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1), enemies), "none");
    guard.set_layer(enemy);
    EXPECT_EQ(first_hit(Vec3(0), Vec3(0, 0, 1), enemies), "guard");
    std::array<Collider*, 4> found{};
    EXPECT_EQ(physics.overlap_sphere(Vec3(0, 0, 6), 0.5f, found, enemies), 1);
}

TEST_F(QueryTest, overlap_results_come_in_creation_order_whatever_the_positions) {
    // Built in one order, placed in another: the result order must not follow space or the tree.
    const char* names[] = {"c", "a", "e", "b", "d"};
    // From left to right the spheres read d, a, e, b, c, while the expected order is that of
    // creation: c, a, e, b, d.
    const float xs[] = {2.0f, -1.0f, 0.5f, 1.5f, -2.0f};
    for (int i = 0; i < 5; ++i)
        sphere(names[i], Vec3(xs[i], 0, 0), 0.4f);
    steps(1);
    std::array<Collider*, 8> found{};
    const int count = physics.overlap_sphere(Vec3(0), 3.0f, found);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(found[i]->game_object().name(), names[i]);
    std::array<Collider*, 2> few{};
    // The return value is the number written, not the number in range. Slot 0 still holds the
    // first one created, although it lies at the far right.
    EXPECT_EQ(physics.overlap_sphere(Vec3(0), 3.0f, few), 2) << "never more than the buffer holds";
    EXPECT_EQ(few[0]->game_object().name(), "c");
}

TEST_F(QueryTest, ray_all_gives_one_hit_per_collider_and_sphere_cast_all_finds_each_on_the_path) {
    for (int i = 1; i <= 3; ++i)
        box("b" + std::to_string(i), Vec3(0, 0, 3.0f * i), Vec3(1));
    // The index order 0, 2, 1 winds each triangle so that its normal points to +y, as checked at
    // the end. The road lies at y = -1, so the level ray never meets it and the 0.4 m sphere
    // passes 0.6 m above it.
    std::vector<Vec3> vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 15}, {-5, 0, 15}};
    object("road", Vec3(0, -1, 0))
        .add_component<platform::MeshCollider>()
        .set_mesh(vertices, {0, 2, 1, 0, 3, 2});
    steps(1);
    std::array<RaycastHit, 8> hits;
    // The ray enters and leaves each box, yet a box takes up one slot only.
    EXPECT_EQ(physics.raycast_all(Vec3(0), Vec3(0, 0, 1), 100.0f, hits), 3);
    EXPECT_EQ(physics.sphere_cast_all(Vec3(0), 0.4f, Vec3(0, 0, 1), 100.0f, hits), 3);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 100.0f, hit));
    EXPECT_EQ(hit.game_object()->name(), "road");
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// One mesh holds the floor a sphere rests on, a ceiling and a wall: a cast leaving the floor must still
// meet the rest of the same mesh, and sliding along the floor it started on meets nothing.
TEST_F(QueryTest, a_sphere_cast_from_a_mesh_floor_meets_the_same_meshs_ceiling_and_wall) {
    const std::vector<Vec3> vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5},  // floor
                                        {-5, 3, -5}, {5, 3, -5}, {5, 3, 5}, {-5, 3, 5},  // ceiling
                                        {2, 0, -5},  {2, 3, -5}, {2, 3, 5}, {2, 0, 5}};  // wall at x = 2
    object("room", Vec3(0))
        .add_component<platform::MeshCollider>()
        .set_mesh(vertices, {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11});
    steps(1);
    // The height equals the cast radius, so the sphere touches the floor at the start of every
    // case.
    const Vec3 resting(0, 0.25f, 0);
    struct Case {
        Vec3 direction;
        bool hits;
        float distance;
        const char* what;
    };
    // The gap to the ceiling is 3 - 0.25 - 0.25 = 2.5, and to the wall 2 - 0.25 = 1.75. The
    // diagonal covers that same 1.75 in x along a path longer by the square root of 2, and the
    // centre has then risen only to y = 2, short of the ceiling.
    const Case cases[] = {
        {Vec3(0, 1, 0), true, 2.5f, "straight up to the ceiling"},
        {Vec3(1, 0, 0), true, 1.75f, "along the floor into the wall"},
        {Vec3(1, 1, 0), true, 1.75f * std::sqrt(2.0f), "up and across into the wall"},
        {Vec3(-1, 0, 0), false, 0.0f, "along the floor away from the wall"},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics.sphere_cast(resting, 0.25f, c.direction, 10.0f, hit);
        ASSERT_EQ(found, c.hits) << c.what;
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
        }
    }
}

TEST_F(QueryTest, a_bad_mesh_logs_the_object_and_the_fault_and_builds_nothing) {
    struct Case {
        const char* behaviour;
        std::vector<int> indices;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"index count not a multiple of 3", {0, 1}, "not a multiple of 3"},
        {"index past the last vertex", {0, 1, 7}, "outside 0..2"},
        {"negative index", {0, -1, 2}, "outside 0..2"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same message, so a line left over from the one before would let the
        // next pass without logging anything.
        world.log().clear();
        platform::GameObject& o = object("bad mesh", Vec3(0, -1, 0));
        // Three vertices make 0..2 the valid range. The triangle they form lies right under the
        // ray below, so a mesh built in spite of the fault would be hit.
        o.add_component<platform::MeshCollider>().set_mesh({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, c.indices);
        EXPECT_TRUE(world.log().contains("mesh collider on 'bad mesh'")) << c.behaviour;
        EXPECT_TRUE(world.log().contains(c.message)) << c.behaviour;
        EXPECT_EQ(first_hit(Vec3(0, 5, 0), Vec3(0, -1, 0)), "none") << c.behaviour;
        // Keeps this object out of the rays of later cases.
        o.set_active(false);
    }
}

TEST_F(QueryTest, a_sphere_radius_written_at_run_time_applies_to_the_next_query) {
    platform::GameObject& car = sphere("car", Vec3(0, 0, 0), 0.5f);
    steps(1);
    std::array<Collider*, 4> found{};
    // The probe reaches from x = 2.4 to 2.6, outside a radius of 0.5 and inside one of 3.
    EXPECT_EQ(physics.overlap_sphere(Vec3(2.5f, 0, 0), 0.1f, found), 0);
    car.get_component<platform::SphereCollider>()->set_radius(3.0f);
    EXPECT_EQ(physics.overlap_sphere(Vec3(2.5f, 0, 0), 0.1f, found), 1);
    EXPECT_NEAR(car.get_component<Collider>()->bounds().extents.x, 3.0f, 1e-4f);
}

TEST_F(QueryTest, a_collider_switched_back_on_has_the_size_and_scale_it_has_then) {
    // A ragdoll's bones switch their colliders off and on at every fall; what they are made of in
    // between must count, on a body and standing alone.
    struct Case {
        const char* change;
        bool on_body;
        float radius;
        float parent_scale;
        float distance;  // from the ray's origin at z = 0 to the sphere's surface
    };
    // The sphere's centre is at z = 10, so the ray travels 10 less the world radius: radius 2
    // gives 8, and radius 1 under a parent scaled by 3 gives 7.
    const Case cases[] = {
        {"nothing, standalone", false, 1.0f, 1.0f, 9.0f}, {"nothing, on a body", true, 1.0f, 1.0f, 9.0f},
        {"radius, standalone", false, 2.0f, 1.0f, 8.0f},  {"radius, on a body", true, 2.0f, 1.0f, 8.0f},
        {"scale, standalone", false, 1.0f, 3.0f, 7.0f},   {"scale, on a body", true, 1.0f, 3.0f, 7.0f},
    };
    for (const Case& c : cases) {
        platform::GameObject& holder = object("holder", Vec3(0, 0, 10));
        // Without gravity the body stays on the ray through all the steps.
        if (c.on_body) body(holder, 1.0f, false);
        platform::GameObject& bone = sphere("bone", Vec3(0, 0, 10), 1.0f, &holder.transform());
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(physics.raycast(Vec3(0), Vec3(0, 0, 1), 100.0f, hit)) << c.change;
        EXPECT_NEAR(hit.distance, 9.0f, 1e-3f) << c.change;
        // The second round writes the same values again. If a change were applied on top of the
        // last shape instead of worked out afresh, a scale of 3 would become 9 and the distance
        // would be wrong.
        for (int fall = 0; fall < 2; ++fall) {
            bone.set_active(false);
            bone.get_component<platform::SphereCollider>()->set_radius(c.radius);
            // The bone sits exactly at the holder's position, so scaling the parent changes its
            // size but does not move it.
            holder.transform().set_local_scale(Vec3(c.parent_scale));
            bone.set_active(true);
            steps(1);
            ASSERT_TRUE(physics.raycast(Vec3(0), Vec3(0, 0, 1), 100.0f, hit)) << c.change;
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.change << ", fall " << fall;
        }
        // The next case builds at the same spot, so the old sphere must be gone before its ray is
        // cast.
        platform::destroy(holder);
        steps(1);
    }
}

}  // namespace
}  // namespace physics_test
