#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/cast_query.h"
#include "platform/physics/physics_queries.h"

namespace physics_test {
namespace {

using platform::CastQuery;
using platform::QueryTriggers;
using platform::RaycastHit;

// Casts asked together must answer exactly as the same casts asked one by one: the same collider, point,
// normal and distance, bit for bit, whatever the shapes, masks and trigger rules.
class CastTogetherTest : public PhysicsTest {
protected:
    void build_street() {
        world.engine().layers().set_name(9, "Nodes");
        physics.set_not_queried_by_default(platform::LayerMask{1} << 9);
        box("ground", Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
        box("kerb", Vec3(0, 0.075f, 3), Vec3(20, 0.15f, 2));
        platform::GameObject& turned = box("turned", Vec3(4, 1, -3), Vec3(2, 2, 2));
        turned.transform().set_euler_angles(Vec3(0, 30, 10));
        const std::vector<Vec3> vertices = {{-3, 2.2f, -3}, {3, 2.2f, -3}, {3, 2.2f, 3}, {-3, 2.2f, 3},
                                            {3, 0, -3},     {3, 2.2f, -3}, {3, 2.2f, 3}, {3, 0, 3}};
        object("awning", Vec3(-6, 0, 0))
            .add_component<platform::MeshCollider>()
            .set_mesh(vertices, {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7});
        platform::GameObject& node = sphere("node", Vec3(1, 0.45f, 3), 0.5f);
        node.set_layer(9);
        node.get_component<platform::Collider>()->set_is_trigger(true);
        platform::GameObject& entry = box("entry volume", Vec3(-1, 1, -1), Vec3(1.5f, 3, 1.5f));
        entry.get_component<platform::Collider>()->set_is_trigger(true);
        // A walker: a dynamic body whose capsule holds the start of its own probes, with a bag on it.
        platform::GameObject& walker = object("walker", Vec3(0.5f, 0, 0.5f));
        auto& capsule = walker.add_component<platform::CapsuleCollider>();
        capsule.set_height(1.8f);
        capsule.set_radius(0.3f);
        capsule.set_center(Vec3(0, 0.9f, 0));
        box("bag", Vec3(0.5f, 1.2f, 0.9f), Vec3(0.3f), &walker.transform());
        body(walker, 70.0f, false).set_is_kinematic(true);
        steps(2);
    }

    static CastQuery ground_probe(Vec3 feet, float length) {
        CastQuery q;
        q.origin = feet + Vec3(0, 0.1f, 0);
        q.direction = Vec3(0, -1, 0);
        q.max_distance = length;
        q.triggers = QueryTriggers::ignore;
        return q;
    }
    static CastQuery headroom(Vec3 feet, float radius, float height, std::optional<platform::LayerMask> mask,
                              QueryTriggers triggers) {
        CastQuery q;
        q.origin = feet + Vec3(0, radius, 0);
        q.direction = Vec3(0, 1, 0);
        q.max_distance = height - radius;
        q.sphere = true;
        q.radius = radius;
        q.mask = mask;
        q.triggers = triggers;
        return q;
    }

    // Each query of the batch against the same query asked alone.
    void expect_as_alone(std::span<CastQuery> batch, const std::string& what,
                         platform::CastMemo* memo = nullptr) {
        platform::cast_together(batch, memo);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const CastQuery& q = batch[i];
            RaycastHit alone;
            const bool found =
                q.sphere ? physics.sphere_cast(q.origin, q.radius, q.direction, q.max_distance, alone, q.mask,
                                               q.triggers)
                         : physics.raycast(q.origin, q.direction, q.max_distance, alone, q.mask, q.triggers);
            const std::string where = what + ", query " + std::to_string(i);
            ASSERT_EQ(q.found, found) << where;
            if (!found) continue;
            EXPECT_EQ(q.hit.collider, alone.collider) << where;
            EXPECT_EQ(q.hit.distance, alone.distance) << where;
            EXPECT_EQ(q.hit.point, alone.point) << where;
            EXPECT_EQ(q.hit.normal, alone.normal) << where;
        }
    }
};

TEST_F(CastTogetherTest,
       a_probe_and_a_headroom_cast_answer_as_alone_across_boxes_meshes_bodies_and_triggers) {
    build_street();
    struct Setting {
        const char* what;
        float probe_length;
        std::optional<platform::LayerMask> mask;
        QueryTriggers triggers;
    };
    const Setting settings[] = {
        {"every layer, triggers ignored", 0.3f, platform::k_all_layers, QueryTriggers::ignore},
        {"the default mask, triggers as the settings say", 0.6f, std::nullopt, QueryTriggers::use_global},
        {"every layer, triggers hit", 1.5f, platform::k_all_layers, QueryTriggers::collide},
    };
    int hits = 0;
    for (const Setting& s : settings) {
        // Feet on the ground, on the kerb, in the walker, under the awning, by the turned box, in the
        // entry volume and the node: a grid over the street at two heights.
        for (int i = 0; i < 15; ++i) {
            for (int j = 0; j < 15; ++j) {
                for (const float y : {0.0f, 0.15f}) {
                    const Vec3 feet(-9.0f + i * 1.05f, y, -5.0f + j * 0.7f);
                    std::array<CastQuery, 2> batch = {ground_probe(feet, s.probe_length),
                                                      headroom(feet, 0.15f, 1.8f, s.mask, s.triggers)};
                    expect_as_alone(batch, std::string(s.what) + " at " + std::to_string(feet.x) + ", " +
                                               std::to_string(feet.y) + ", " + std::to_string(feet.z));
                    hits += batch[0].found + batch[1].found;
                }
            }
        }
    }
    // The grid meets the ground, the kerb, the awning and the boxes, and misses elsewhere.
    EXPECT_GT(hits, 600);
    EXPECT_LT(hits, 2 * 3 * 15 * 15 * 2);
}

TEST_F(CastTogetherTest, slanted_long_and_unusable_casts_and_crowded_batches_answer_as_alone) {
    build_street();
    // A row of crates along the street: a long cast's box holds more of them than one shared walk keeps.
    for (int i = 0; i < 90; ++i)
        box("crate" + std::to_string(i), Vec3(-20.0f + i * 0.45f, 0.2f, -8), Vec3(0.2f));
    steps(1);
    std::array<CastQuery, 3> slanted = {
        ground_probe(Vec3(-7, 0, 1), 0.3f),
        headroom(Vec3(2, 0, -2), 0.4f, 4.0f, std::nullopt, QueryTriggers::collide),
        ground_probe(Vec3(-4, 3, -4), 6.0f)};
    slanted[1].direction = Vec3(0.6f, 1.0f, -0.3f);
    slanted[2].direction = Vec3(-0.7f, -1.0f, 0.4f);
    expect_as_alone(slanted, "slanted casts");

    std::array<CastQuery, 3> unusable = {
        ground_probe(Vec3(0, 0, 2), 0.3f), ground_probe(Vec3(0, 0, 2), 0.3f),
        headroom(Vec3(0, 0, 2), -1.0f, 1.8f, std::nullopt, QueryTriggers::ignore)};
    unusable[0].direction = Vec3(0.0f);
    expect_as_alone(unusable, "a zero direction and a negative radius beside a usable probe");
    EXPECT_FALSE(unusable[0].found);
    EXPECT_TRUE(unusable[1].found);

    std::array<CastQuery, 2> along_the_crates = {
        headroom(Vec3(-25, 0.2f, -8), 0.1f, 2.0f, std::nullopt, QueryTriggers::ignore),
        ground_probe(Vec3(22, 0.5f, -8), platform::k_infinity)};
    along_the_crates[0].direction = Vec3(1, 0, 0);
    along_the_crates[0].max_distance = 60.0f;
    expect_as_alone(along_the_crates, "casts whose box holds more leaves than a shared walk keeps");
    ASSERT_TRUE(along_the_crates[0].found);
    EXPECT_EQ(along_the_crates[0].hit.game_object()->name(), "crate0");

    std::vector<CastQuery> many;
    for (int i = 0; i < 11; ++i)
        many.push_back(ground_probe(Vec3(-5.0f + i, 0.15f, 3), 0.3f));
    expect_as_alone(many, "more casts than one batch holds");
}

// A caster may vouch that its body holds the start of its casts; the body is left out only while its
// capsule is all its shape, and then the answers are those of the casts asked alone.
TEST_F(CastTogetherTest, a_body_holding_the_start_is_left_out_only_while_its_capsule_is_its_whole_shape) {
    build_street();
    platform::GameObject& walker = *world.engine().scene().find("walker");
    const auto& body = *walker.get_component<platform::RigidBody>();
    const auto& capsule = *walker.get_component<platform::CapsuleCollider>();
    const Vec3 feet = walker.transform().position();
    auto batch_at = [&](Vec3 at) {
        std::array<CastQuery, 2> batch = {
            ground_probe(at, 0.3f), headroom(at, 0.15f, 1.8f, platform::k_all_layers, QueryTriggers::ignore)};
        for (CastQuery& q : batch) {
            if (capsule.surely_touches_sphere(q.origin, q.sphere ? q.radius : 0.0f)) q.starts_inside = &body;
        }
        return batch;
    };
    // With the bag on it the walker's shape is two colliders: the headroom cast meets the bag.
    std::array<CastQuery, 2> with_bag = batch_at(feet + Vec3(0.1f, 0, 0.1f));
    ASSERT_EQ(with_bag[1].starts_inside, &body);
    expect_as_alone(with_bag, "with the bag");
    ASSERT_TRUE(with_bag[1].found);
    EXPECT_EQ(with_bag[1].hit.game_object()->name(), "bag");

    walker.transform().find("bag")->game_object().get_component<platform::Collider>()->set_enabled(false);
    steps(1);
    for (const Vec3 offset : {Vec3(0), Vec3(0.2f, 0, 0), Vec3(-0.1f, 0, 0.25f), Vec3(0.05f, 0.1f, -0.2f)}) {
        std::array<CastQuery, 2> batch = batch_at(feet + offset);
        expect_as_alone(batch, "capsule alone, feet at offset " + std::to_string(offset.x) + ", " +
                                   std::to_string(offset.z));
        EXPECT_TRUE(batch[0].found);
        EXPECT_EQ(batch[0].hit.game_object()->name(), "ground");
    }
    // Vouching is the caster's word: a body vouched for is not met even where the start is outside it.
    std::array<CastQuery, 1> from_beside = {ground_probe(feet + Vec3(1.0f, 2.5f, 0), 5.0f)};
    from_beside[0].direction = Vec3(-1, -1, 0);
    platform::cast_together(from_beside);
    ASSERT_TRUE(from_beside[0].found);
    EXPECT_EQ(from_beside[0].hit.game_object()->name(), "walker");
    from_beside[0].starts_inside = &body;
    platform::cast_together(from_beside);
    ASSERT_TRUE(from_beside[0].found);
    EXPECT_NE(from_beside[0].hit.game_object()->name(), "walker");
}

TEST_F(CastTogetherTest, a_capsule_surely_touches_only_spheres_a_millimetre_inside_its_reach_at_unit_scale) {
    platform::GameObject& walker = object("walker", Vec3(2, 0, 1));
    walker.transform().set_euler_angles(Vec3(0, 40, 0));
    auto& capsule = walker.add_component<platform::CapsuleCollider>();
    capsule.set_height(1.8f);
    capsule.set_radius(0.3f);
    capsule.set_center(Vec3(0, 0.9f, 0));
    const Vec3 feet = walker.transform().position();
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool touches;
    };
    const Case cases[] = {
        {"a point just above the feet", feet + Vec3(0, 0.1f, 0), 0.0f, true},
        {"a point below the feet", feet + Vec3(0, -0.01f, 0), 0.0f, false},
        {"a sphere resting in the bottom cap", feet + Vec3(0, 0.15f, 0), 0.15f, true},
        {"a point a hair inside the side", feet + Vec3(0.2995f, 0.9f, 0), 0.0f, false},
        {"a point at the side, well inside", feet + Vec3(0.2f, 0.9f, 0.1f), 0.0f, true},
        {"a sphere beside it within reach", feet + Vec3(0.5f, 1.0f, 0), 0.25f, true},
        {"a sphere beside it out of reach", feet + Vec3(0.6f, 1.0f, 0), 0.25f, false},
        {"a point over the head", feet + Vec3(0, 1.9f, 0), 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capsule.surely_touches_sphere(c.centre, c.radius), c.touches) << c.what;
    // Across the capsule's turned axis: reckoned in its own frame.
    capsule.set_direction(platform::CapsuleCollider::x_axis);
    const Vec3 along = walker.transform().transform_point(Vec3(0.8f, 0.9f, 0));
    EXPECT_TRUE(capsule.surely_touches_sphere(along, 0.0f));
    EXPECT_FALSE(capsule.surely_touches_sphere(feet + Vec3(0, 0.1f, 0), 0.0f));
    // A scaled object's shape was built at one scale and may since differ: never sure.
    capsule.set_direction(platform::CapsuleCollider::y_axis);
    walker.transform().set_local_scale(Vec3(1.5f));
    EXPECT_FALSE(capsule.surely_touches_sphere(feet + Vec3(0, 0.5f, 0), 0.0f));
}

// A walker keeps a memo of the resting colliders round it from step to step; its answers must follow
// every change of what rests there: geometry added, switched off, moved, and a body falling asleep.
TEST_F(CastTogetherTest, a_memo_kept_from_step_to_step_answers_as_alone_while_what_rests_changes) {
    build_street();
    platform::GameObject& crate = box("crate", Vec3(3, 1.2f, 0), Vec3(1, 0.4f, 1));
    platform::GameObject& ball = sphere("ball", Vec3(5, 3, 0), 0.4f);
    body(ball, 1.0f, true);
    platform::CastMemo memo;
    int found = 0;
    for (int step = 0; step < 240; ++step) {
        // Walking along x over the kerb, under the awning, then back; the world changes round it.
        const float x = step < 120 ? -9.0f + 0.12f * step : 5.4f - 0.12f * (step - 120);
        const Vec3 feet(x, 0.0f, 2.2f + 0.5f * std::sin(0.1f * step));
        if (step == 30) box("new crate", Vec3(x + 1.5f, 1.3f, 2.2f), Vec3(1, 0.3f, 1));
        if (step == 60) crate.get_component<platform::Collider>()->set_enabled(false);
        if (step == 80) crate.get_component<platform::Collider>()->set_enabled(true);
        if (step == 100) crate.transform().set_position(Vec3(x - 1.0f, 1.2f, 2.2f));
        if (step == 130) crate.transform().set_position(Vec3(x - 0.5f, 1.1f, 2.2f));
        std::array<CastQuery, 2> batch = {
            ground_probe(feet, 0.3f),
            headroom(feet, 0.15f, 1.8f, platform::k_all_layers, QueryTriggers::ignore)};
        expect_as_alone(batch, "step " + std::to_string(step), &memo);
        found += batch[1].found;
        steps(1);
    }
    // The headroom cast met the awning, the crate and the new crate along the way.
    EXPECT_GT(found, 20);
    // The ball fell onto the ground and went to sleep: its rest joined what memos keep.
    EXPECT_LT(ball.transform().position().y, 0.5f);
    platform::CastMemo beside_the_ball;
    for (int step = 0; step < 3; ++step) {
        std::array<CastQuery, 1> probe = {
            headroom(Vec3(5, 0, 0.1f), 0.3f, 1.8f, std::nullopt, QueryTriggers::ignore)};
        probe[0].origin.y = 0.8f;
        probe[0].direction = Vec3(0, -1, 0);
        expect_as_alone(probe, "beside the ball, step " + std::to_string(step), &beside_the_ball);
        EXPECT_TRUE(probe[0].found);
        steps(1);
    }
}

}  // namespace
}  // namespace physics_test
