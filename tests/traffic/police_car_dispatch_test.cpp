/*
 * Exercises the choice of a police car and of the road node where it appears. The fixture puts the
 * player at the origin among trigger nodes at different distances, with two inactive cars under
 * one dispatcher. A test raises the static star level, calls dispatch() directly and looks at
 * which car became active and where it stands. Because the level is static and outlives a test,
 * the fixture resets it on the way in and on the way out.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/physics_fixture.h"
#include "traffic/ai_manager.h"
#include "traffic/path_maker.h"
#include "traffic/police_car_dispatch.h"

namespace {

using platform::Vec3;
using traffic::AI_Manager;
using traffic::five_star_police;

constexpr int k_node_layer = 12;

class PoliceDispatchTest : public physics_test::PhysicsTest {
protected:
    // Distances count from the player at the origin: 50 is refused as too near and 150 as too far,
    // while 80 is acceptable. The node at z = -80 has that distance as well, but the wall at z =
    // -40 stands in the line of sight.
    PoliceDispatchTest() {
        player = &object("Player", Vec3(0.0f));
        player->set_tag("Player");
        node("too near", Vec3(0.0f, 0.0f, 50.0f));
        node("behind a wall", Vec3(0.0f, 0.0f, -80.0f));
        box("wall", Vec3(0.0f, 1.0f, -40.0f), Vec3(10.0f, 4.0f, 1.0f));
        clear = &node("clear", Vec3(80.0f, 0.0f, 0.0f));
        node("too far", Vec3(0.0f, 0.0f, 150.0f));
        platform::GameObject& holder = object("Police_Cars", Vec3(0.0f));
        dispatch = &holder.add_component<traffic::police_car_dispatch>();
        dispatch->node_mask = platform::LayerMask{1} << k_node_layer;
        // Sight is tested against layer 0 alone, which keeps the node triggers on layer 12 from
        // hiding one another.
        dispatch->sight_mask = platform::LayerMask{1} << 0;
        for (const char* name : {"police 1", "police 2"}) {
            platform::GameObject& car = object(name, Vec3(0.0f), &holder.transform());
            car.set_active(false);
            dispatch->police_cars.emplace_back(&car);
        }
        AI_Manager::police_star = five_star_police::zero_star;
        steps(1);
    }
    ~PoliceDispatchTest() override { AI_Manager::police_star = five_star_police::zero_star; }

    platform::GameObject& node(const char* name, Vec3 at) {
        platform::GameObject& n = sphere(name, at, 0.5f);
        n.set_layer(k_node_layer);
        n.get_component<platform::Collider>()->set_is_trigger(true);
        return n;
    }

    platform::GameObject* player = nullptr;
    platform::GameObject* clear = nullptr;
    traffic::police_car_dispatch* dispatch = nullptr;
};

TEST_F(PoliceDispatchTest,
       at_two_stars_one_car_comes_out_on_a_node_in_sight_of_the_player_and_then_the_next) {
    platform::GameObject& first = *dispatch->police_cars[0];
    platform::GameObject& second = *dispatch->police_cars[1];
    AI_Manager::police_star = five_star_police::first_star;
    dispatch->dispatch();
    EXPECT_FALSE(first.active_self()) << "one star calls no car";

    AI_Manager::police_star = five_star_police::secnd_star;
    dispatch->dispatch();
    ASSERT_TRUE(first.active_self());
    EXPECT_EQ(first.transform().position(), clear->transform().position())
        << "neither too near, too far nor behind the wall";
    // From (80, 0, 0) the direction to the origin is (-1, 0, 0).
    EXPECT_NEAR(first.transform().forward().x, -1.0f, 1e-4f) << "faces the player";
    dispatch->dispatch();
    EXPECT_FALSE(second.active_self()) << "one chase at a time";

    // The reference first must not be used after this; the unchanged two-star level is then enough
    // to bring out the second car.
    platform::destroy(first);  // its officer got out and the camera left it
    steps(1);
    dispatch->dispatch();
    EXPECT_TRUE(second.active_self());
}

TEST_F(PoliceDispatchTest, a_car_comes_out_in_the_lane_that_runs_straightest_at_the_player) {
    // Three lanes starting 80 m east, all in sight: the one running away from the player (west to
    // east; its next node is beyond the search) would meet the oncoming traffic head on, and the one
    // slanting off to the north leads into another street.
    clear->set_active(false);
    const auto lane = [&](const char* name, float z, float first_x, float second_x) -> platform::GameObject& {
        platform::GameObject& ring = object(name, Vec3(0.0f));
        ring.add_component<traffic::Path_maker>();
        platform::GameObject& start = node("start", Vec3(first_x, 0.0f, z));
        start.transform().set_parent(&ring.transform());
        node("next", Vec3(second_x, 0.0f, z)).transform().set_parent(&ring.transform());
        return start;
    };
    lane("away", 2.0f, 80.0f, 120.0f);
    platform::GameObject& slanting = lane("slanting", 6.0f, 80.0f, 75.0f);
    // Its course becomes (-5, 0, 5), about 49 degrees off the direction to the player, while the
    // lane added next is off by less than 2 degrees.
    slanting.transform().parent()->child(1)->set_position(Vec3(75.0f, 0.0f, 11.0f));
    platform::GameObject& towards = lane("towards", -2.0f, 80.0f, 70.0f);
    steps(1);
    AI_Manager::police_star = five_star_police::secnd_star;
    dispatch->dispatch();
    platform::GameObject& car = *dispatch->police_cars[0];
    ASSERT_TRUE(car.active_self());
    EXPECT_EQ(car.transform().position(), towards.transform().position());
}

}  // namespace
