/*
 * Checks how a ring of path nodes is listed, indexed and drawn. The tests build a ring from corner
 * positions with build_path, or by hand under a Path_maker, then compare optimized_list_of_nodes
 * and node() with the child transforms they came from. One test reads back the layer and trigger
 * set through PathNodeLayout, and the last passes rings to draw_path and inspects the lines it
 * leaves in a PathDrawing. Each test has its own TestWorld, so scene objects do not carry over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/primitive_colliders.h"
#include "test_world.h"
#include "traffic/path_builder.h"
#include "traffic/path_drawing.h"
#include "traffic/path_maker.h"

namespace {

using platform::Vec3;
using traffic::Path_maker;

const std::vector<Vec3> k_square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST(PathMaker, nodes_are_the_children_in_order_and_indices_wrap_round_the_ring) {
    test_support::TestWorld world;
    Path_maker& path = traffic::build_path(world.scene(), "lane", k_square, {});
    ASSERT_EQ(path.node_count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(path.optimized_list_of_nodes[i].get(), path.transform().child(i));
        EXPECT_EQ(path.optimized_list_of_nodes[i]->sibling_index(), i) << "index equals sibling index";
    }
    struct Case {
        int index;
        int expected;
    };
    // Negative indices wrap too: C++ gives -5 % 4 == -1, which would read before the list, so
    // another ring length has to be added to reach the expected 3.
    for (const Case c : {Case{0, 0}, {3, 3}, {4, 0}, {5, 1}, {-1, 3}, {-5, 3}, {11, 3}}) {
        EXPECT_EQ(path.node(c.index), path.optimized_list_of_nodes[c.expected].get()) << "index " << c.index;
    }
}

TEST(PathMaker, inactive_nodes_are_left_out_and_indices_past_the_shorter_list_still_wrap) {
    test_support::TestWorld world;
    // The Path_maker is attached before its nodes exist, so the hierarchy is completed between
    // begin_build and end_build and the list is read after a step.
    world.scene().begin_build();
    platform::GameObject& lane = world.create("lane");
    Path_maker& path = lane.add_component<Path_maker>();
    platform::Transform* nodes[4];
    for (int i = 0; i < 4; ++i)
        nodes[i] = &world.create("n" + std::to_string(i), &lane.transform()).transform();
    nodes[1]->game_object().set_active(false);
    world.create("nested", nodes[2]);  // a node with a child shifts the indices the other way
    world.scene().end_build();
    world.step();

    // The count is four again: n1 drops out and nested comes in after its parent, giving n0, n2,
    // nested, n3.
    ASSERT_EQ(path.node_count(), 4);
    EXPECT_EQ(path.optimized_list_of_nodes[0].get(), nodes[0]);
    EXPECT_EQ(path.optimized_list_of_nodes[1].get(), nodes[2]);
    EXPECT_EQ(path.optimized_list_of_nodes[2]->game_object().name(), "nested") << "depth first";
    EXPECT_EQ(path.optimized_list_of_nodes[3].get(), nodes[3]);
    // n3 keeps sibling index 3 although n1 is inactive, so this asks for index 4, which wraps to 0
    // in a list of four.
    EXPECT_EQ(path.node(nodes[3]->sibling_index() + 1), nodes[0]);
}

TEST(PathMaker, an_empty_path_has_no_node_at_any_index) {
    test_support::TestWorld world;
    Path_maker& path = traffic::build_path(world.scene(), "empty", std::vector<Vec3>{}, {});
    world.step();
    EXPECT_EQ(path.node_count(), 0);
    EXPECT_EQ(path.node(0), nullptr);
    EXPECT_EQ(path.node(-3), nullptr);
    // A count of zero has to be handled before a remainder is taken, since 7 % 0 is undefined in
    // C++.
    EXPECT_EQ(traffic::wrap_node_index(7, 0), 0);
}

TEST(PathMaker, the_generated_layout_puts_small_triggers_on_the_path_kind_layer) {
    test_support::TestWorld world;
    traffic::PathNodeLayout layout;
    layout.layer = 9;
    layout.trigger_radius = 0.75f;
    Path_maker& path = traffic::build_path(world.scene(), "walk", k_square, layout);
    for (const auto& node : path.optimized_list_of_nodes) {
        EXPECT_EQ(node->game_object().layer(), 9);
        EXPECT_EQ(node->child_count(), 0);
        const auto* trigger = node->get_component<platform::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->is_trigger());
        EXPECT_FLOAT_EQ(trigger->radius(), 0.75f);
    }
    EXPECT_EQ(path.optimized_list_of_nodes[2]->position(), k_square[2]);
}

TEST(PathDrawing, each_node_is_joined_from_the_one_before_and_a_single_node_from_the_origin) {
    test_support::TestWorld world;
    traffic::PathNodeLayout layout;
    layout.line_color = {0, 1, 0, 1};
    Path_maker& ring = traffic::build_path(world.scene(), "ring",
                                           std::vector<Vec3>(k_square.begin(), k_square.begin() + 3), layout);
    traffic::PathDrawing drawing;
    traffic::draw_path(ring, drawing);
    EXPECT_EQ(drawing.colour, platform::Vec4(0, 1, 0, 1));
    ASSERT_EQ(drawing.lines.size(), 3u);
    EXPECT_EQ(drawing.lines[0].from, k_square[2]) << "node 0 is reached from the last node";
    EXPECT_EQ(drawing.lines[0].to, k_square[0]);
    EXPECT_EQ(drawing.lines[2].from, k_square[1]);
    EXPECT_EQ(drawing.lines[2].to, k_square[2]);
    EXPECT_EQ(drawing.node_spheres.size(), 3u);
    EXPECT_EQ(ring.nodes.size(), 3u);

    // The same PathDrawing is passed again, so a size of one also shows that the three earlier
    // lines were replaced.
    Path_maker& single = traffic::build_path(world.scene(), "single", std::vector<Vec3>{{4, 0, 4}}, {});
    traffic::draw_path(single, drawing);
    ASSERT_EQ(drawing.lines.size(), 1u);
    EXPECT_EQ(drawing.lines[0].from, platform::k_zero);
    EXPECT_EQ(drawing.lines[0].to, Vec3(4, 0, 4));
}

}  // namespace
