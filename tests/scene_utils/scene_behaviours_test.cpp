/*
 * Exercises small scene components one at a time in a fresh TestWorld. A test builds its objects,
 * sets the component's fields before the first step, advances frames or seconds, and then compares
 * transforms, active flags or cursor state. Components that act on enable are added to an inactive
 * object, so the test decides when the enable happens. The default step is a sixtieth of a second,
 * which is why 60 steps at speed 6 cover 6 units.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "scene_utils/cursor_lock_hide.h"
#include "scene_utils/destroy_flamer.h"
#include "scene_utils/follow_child.h"
#include "scene_utils/mouse_lock.h"
#include "scene_utils/movethis_towardstarget.h"
#include "scene_utils/null_parent.h"
#include "scene_utils/rotation_script.h"
#include "scene_utils/rotation_test_script.h"
#include "scene_utils/target_test_rotation.h"
#include "scene_utils/testscript.h"
#include "scene_utils/wait_and_off.h"
#include "test_world.h"

namespace {

using platform::Vec3;
using test_support::TestWorld;

TEST(movethis_towardstarget, flies_at_the_crosshair_where_it_was_at_spawn) {
    TestWorld world;
    // The component is given no pointer to this object, so the name is what links the two.
    auto& crosshair = world.create("CrossHair");
    crosshair.transform().set_position(Vec3(10, 0, 0));
    auto& flyer = world.create("bullet");
    flyer.add_component<scene_utils::movethis_towardstarget>().speed = 6.0f;
    // The first frame has to run before the crosshair moves, so that the flight direction is
    // already fixed.
    world.step();
    crosshair.transform().set_position(Vec3(0, 50, 0));  // moving the crosshair later changes nothing
    world.step(59);
    const Vec3 p = flyer.transform().position();
    // One step plus 59 make one second at speed 6. The target is 10 units away, so the flyer is
    // still on its way and the distance shows its speed.
    EXPECT_NEAR(p.x, 6.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(movethis_towardstarget, without_a_crosshair_flies_forward_in_its_spawn_orientation) {
    TestWorld world;
    auto& flyer = world.create("bullet");
    // A yaw of 90 degrees turns forward from +Z to +X, so flight along the object's own axis shows
    // up in x while z stays 0.
    flyer.transform().set_rotation(platform::quat_from_euler(0, 90, 0));  // facing +X
    flyer.add_component<scene_utils::movethis_towardstarget>().speed = 3.0f;
    world.step(60);
    const Vec3 p = flyer.transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(wait_and_off, hides_its_object_after_the_delay_on_every_enable) {
    TestWorld world;
    auto& popup = world.create("popup");
    // Deactivating the object first keeps the component from starting its delay before off_val is
    // set.
    popup.set_active(false);
    popup.add_component<scene_utils::wait_and_off>().off_val = 0.0f;

    popup.set_active(true);
    EXPECT_TRUE(popup.active_self()) << "a delay of 0 never hides within the enabling call";
    world.step();
    EXPECT_FALSE(popup.active_self()) << "hidden on the next delayed-call tick";

    popup.get_component<scene_utils::wait_and_off>()->off_val = 0.5f;
    popup.set_active(true);
    // The checks at 0.4 and 0.6 seconds lie on either side of the 0.5 second delay, far enough
    // away that frame rounding cannot matter.
    world.run_for(0.4f);
    EXPECT_TRUE(popup.active_self());
    world.run_for(0.2f);
    EXPECT_FALSE(popup.active_self());
}

TEST(destroy_flamer, the_first_one_keeps_the_slot_until_it_is_destroyed) {
    TestWorld world;
    auto& first = world.create("flame A").add_component<scene_utils::destroy_flamer>();
    // The second instance must not take over the slot, and it does not inherit it either: once A
    // is destroyed the slot is empty although B still exists.
    world.create("flame B").add_component<scene_utils::destroy_flamer>();
    EXPECT_EQ(scene_utils::destroy_flamer::flamer_destroy.get(), &first);

    first.des(0.5f);
    world.run_for(0.4f);
    EXPECT_EQ(scene_utils::destroy_flamer::flamer_destroy.get(), &first);
    world.run_for(0.2f);
    EXPECT_EQ(world.scene().find("flame A"), nullptr);
    EXPECT_FALSE(scene_utils::destroy_flamer::flamer_destroy) << "a destroyed flamer leaves the slot empty";
    // An empty slot is open to the next instance that is created.
    auto& third = world.create("flame C").add_component<scene_utils::destroy_flamer>();
    EXPECT_EQ(scene_utils::destroy_flamer::flamer_destroy.get(), &third);
}

TEST(null_parent, leaves_the_parent_on_every_enable_keeping_the_world_pose) {
    TestWorld world;
    auto& gun = world.create("gun");
    gun.transform().set_position(Vec3(1, 2, 3));
    auto& effect = world.create("muzzle smoke", &gun.transform());
    effect.transform().set_local_position(Vec3(0, 0, 1));
    effect.set_active(false);
    effect.add_component<scene_utils::null_parent>();
    // Enabling detaches the effect. Its local offset (0, 0, 1) under a gun at (1, 2, 3) is the
    // world position (1, 2, 4), which has to survive the change of parent.
    effect.set_active(true);
    EXPECT_EQ(effect.transform().parent(), nullptr);
    EXPECT_TRUE(platform::positions_equal(effect.transform().position(), Vec3(1, 2, 4)));
    // If the effect were still attached, moving the gun would carry it along.
    gun.transform().set_position(Vec3(9, 9, 9));
    EXPECT_TRUE(platform::positions_equal(effect.transform().position(), Vec3(1, 2, 4)));
}

TEST(follow_child, moves_to_its_first_child_after_the_updates) {
    TestWorld world;
    auto& holder = world.create("holder");
    auto& child = world.create("ragdoll hips", &holder.transform());
    holder.add_component<scene_utils::follow_child>();
    world.step();
    // The child moves between two steps, so the holder can only reach x = 4 by reading the child's
    // position during the second one.
    child.transform().set_position(Vec3(4, 0, 0));
    world.step();
    EXPECT_TRUE(platform::positions_equal(holder.transform().position(), Vec3(4, 0, 0)));
}

TEST(rotation_script, turns_half_a_degree_per_frame_whatever_the_frame_time) {
    TestWorld world;
    auto& spinner = world.create("pickup");
    spinner.add_component<scene_utils::rotation_script>();
    // Both runs count ten frames, though one covers 1 second and the other 0.01. Twenty frames at
    // half a degree give 10 degrees, while a turn scaled by time would give a different angle.
    world.step(10, 0.1f);
    world.step(10, 0.001f);
    EXPECT_NEAR(spinner.transform().euler_angles().y, 10.0f, 1e-3f);
}

TEST(facing_behaviours, turn_towards_their_targets_and_copy_the_player) {
    TestWorld world;
    auto& player = world.create("player");
    player.set_tag("Player");
    player.transform().set_rotation(platform::quat_from_euler(0, 45, 0));
    auto& copier = world.create("copier");
    copier.add_component<scene_utils::rotation_test_script>();
    // Checked before any step, so the rotation must be copied as soon as the component is added.
    // The player therefore has to exist, tagged and turned, before the copier.
    EXPECT_TRUE(platform::rotations_equal(copier.transform().rotation(), player.transform().rotation()));

    auto& target = world.create("target");
    target.transform().set_position(Vec3(0, 0, -5));
    auto& watcher = world.create("watcher");
    watcher.add_component<scene_utils::target_test_rotation>().target = &target.transform();
    auto& spine = world.create("spine");
    auto& crosshair = world.create("crosshair");
    crosshair.transform().set_position(Vec3(5, 0, 0));
    auto& aimer = world.create("aimer").add_component<scene_utils::testscript>();
    aimer.spine = &spine.transform();
    aimer.crosshair = &crosshair.transform();
    world.step();
    // The watcher stands at the origin with its target straight behind it on -Z, hence 180
    // degrees. The spine looks along +X, hence 90.
    EXPECT_NEAR(watcher.transform().euler_angles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(spine.transform().euler_angles().y, 90.0f, 1e-3f);
}

TEST(cursor_behaviours, mouse_lock_hides_the_pointer_and_leaves_the_lock_alone) {
    TestWorld world;
    platform::Input& in = world.input();
    // Starts from a visible, unlocked cursor, so that a change to either flag can be told apart.
    in.set_cursor(true, false);
    world.create("hider").add_component<scene_utils::MouseLock>();
    world.step();
    EXPECT_FALSE(in.cursor_visible());
    EXPECT_FALSE(in.cursor_locked());
}

TEST(cursor_behaviours, cursor_lock_hide_hides_once_and_keeps_the_cursor_locked) {
    TestWorld world;
    platform::Input& in = world.input();
    in.set_cursor(true, false);
    world.create("locker").add_component<scene_utils::CursorLockHide>();
    world.step();
    EXPECT_FALSE(in.cursor_visible());
    EXPECT_TRUE(in.cursor_locked());
    // Undoing both settings separates the two rules: the next step locks the cursor again but does
    // not hide it again.
    in.set_cursor(true, false);
    world.step();
    EXPECT_TRUE(in.cursor_visible()) << "hidden only before the first frame";
    EXPECT_TRUE(in.cursor_locked());
}

}  // namespace
