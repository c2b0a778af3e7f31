/*
 * Checks a trigger zone that shows a group of props while the player is inside, then hides it and
 * resets the knocked props when the player leaves. The fixture builds the zone, a hidden group
 * with two tagged props, and two spheres parked outside, and runs one step so that the zone's
 * start-up can list the props. The later tests move the spheres in and out by setting their
 * positions, then look at the group and the props.
 */
#include <gtest/gtest.h>

#include "platform/math/rotation.h"
#include "platform/physics/physics_fixture.h"
#include "traffic/visible_invisible_object_script.h"

namespace {

using platform::Vec3;
using traffic::visible_invisible_object_script;

class PropZoneTest : public physics_test::PhysicsTest {
protected:
    visible_invisible_object_script* zone = nullptr;
    platform::GameObject* group = nullptr;
    platform::GameObject* props[2] = {};
    platform::GameObject* player = nullptr;
    platform::GameObject* pedestrian = nullptr;

    void SetUp() override {
        // The volume reaches 10 units from the origin in x and z, so z = 0 is inside it and z = 50
        // well outside.
        platform::GameObject& volume = box("zone", Vec3(0, 0, 0), Vec3(20, 4, 20));
        volume.get_component<platform::Collider>()->set_is_trigger(true);
        group = &object("props group", Vec3(0, 0, 0));
        for (int i = 0; i < 2; ++i) {
            props[i] =
                &box("bin" + std::to_string(i), Vec3(2.0f * i, 0.5f, 0), Vec3(0.5f), &group->transform());
            props[i]->set_tag("props");
            // Kinematic is the resting state of a prop; a test knocks one loose by switching this
            // off.
            body(*props[i], 10.0f).set_is_kinematic(true);
        }
        object("sign", Vec3(5, 0, 0), &group->transform());  // untagged: not a prop
        // Hidden from the outset, so finding the group active later shows that the player's entry
        // did it.
        group->set_active(false);
        zone = &volume.add_component<visible_invisible_object_script>();
        // Has to be set before the step below, because start-up collects the props from this
        // group.
        zone->dynamic_objects = group;
        player = &sphere("player car", Vec3(0, 0, 50), 0.5f);
        player->set_tag("dynamic_obj_player");
        body(*player, 1.0f, false).set_is_kinematic(true);
        // Built like the player but without the player's tag, so the zone must ignore it.
        pedestrian = &sphere("pedestrian", Vec3(0, 0, 50), 0.5f);
        body(*pedestrian, 1.0f, false).set_is_kinematic(true);
        steps(1);
    }
    void move(platform::GameObject& o, Vec3 to) {
        o.transform().set_position(to);
        steps(2);
    }
};

TEST_F(PropZoneTest, start_up_lists_the_tagged_props_with_their_bodies_and_start_positions) {
    ASSERT_EQ(zone->all_child.size(), 2u);
    ASSERT_EQ(zone->all_childs_rigid.size(), 2u);
    ASSERT_EQ(zone->all_child_tansform.size(), 2u);
    EXPECT_EQ(zone->all_child[1].get(), props[1]);
    EXPECT_EQ(zone->all_child_tansform[1], Vec3(2.0f, 0.5f, 0));
}

TEST_F(PropZoneTest, the_player_shows_the_group_and_leaving_puts_knocked_props_back) {
    move(*player, Vec3(0, 0, 0));
    EXPECT_TRUE(group->active_self());
    auto* knocked = props[0]->get_component<platform::RigidBody>();
    knocked->set_is_kinematic(false);
    props[0]->transform().set_parent(nullptr);
    steps(20);  // it falls and tumbles away
    // A fixed tilt gives the rotation check below something to undo, however the prop happened to
    // land.
    props[0]->transform().set_rotation(platform::quat_from_euler(30, 40, 50));
    move(*pedestrian, Vec3(0, 0, 0));
    move(*pedestrian, Vec3(0, 0, 50));
    EXPECT_TRUE(group->active_self()) << "someone else leaving changes nothing";
    EXPECT_FALSE(knocked->is_kinematic());

    move(*player, Vec3(0, 0, 50));
    EXPECT_FALSE(group->active_self());
    EXPECT_TRUE(knocked->is_kinematic());
    EXPECT_EQ(props[0]->transform().parent(), &group->transform());
    EXPECT_EQ(props[0]->transform().local_position(), Vec3(0, 0.5f, 0));
    EXPECT_TRUE(platform::rotations_equal(props[0]->transform().local_rotation(), platform::k_identity));
    EXPECT_EQ(props[1]->transform().local_position(), Vec3(2.0f, 0.5f, 0)) << "untouched props stay";
}

TEST_F(PropZoneTest, leaving_with_no_knocked_props_only_hides_the_group) {
    move(*player, Vec3(0, 0, 0));
    move(*player, Vec3(0, 0, 50));
    EXPECT_FALSE(group->active_self());
    for (auto* prop : props)
        EXPECT_TRUE(prop->get_component<platform::RigidBody>()->is_kinematic());
}

}  // namespace
