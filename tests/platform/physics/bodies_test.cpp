/*
 * Drives rigid bodies through fixed 0.02 s physics steps and checks the poses and velocities that
 * come out. Forces are only queued when added and change the velocity in the next step, so the
 * tests read a value, step, and read again. Poses travel both ways: steps write dynamic bodies
 * back to their transforms, while a transform written by hand moves the body. The last test runs
 * the same components in a world without physics, where they must do nothing.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/math/rotation.h"

namespace physics_test {
namespace {

using platform::ForceMode;

TEST_F(PhysicsTest, a_falling_body_writes_its_pose_back_after_each_step_and_lands_on_static_ground) {
    box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    platform::GameObject& ball = sphere("ball", Vec3(0, 3, 0), 0.5f);
    body(ball);
    steps(1);
    EXPECT_LT(ball.transform().position().y, 3.0f);
    EXPECT_EQ(physics.step_count(), 1);
    // The ground's top is at y = 0, so the ball rests with its centre one radius up, at 0.5. 150
    // steps are 3 s, which leaves time after the fall for it to go to sleep.
    steps(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_TRUE(ball.get_component<platform::RigidBody>()->is_sleeping());
}

TEST_F(PhysicsTest, force_modes_change_velocity_by_their_own_rule) {
    struct Case {
        const char* behaviour;
        ForceMode mode;
        float mass;
        // In the order of the cases this comes to 0.1, 0.2, 5 and 10.
        float expected_dv;  // for an input of 10 along x over one 0.02 s step
    };
    const Case cases[] = {
        {"force: F * step / m", ForceMode::force, 2.0f, 10.0f * 0.02f / 2.0f},
        {"acceleration ignores mass", ForceMode::acceleration, 2.0f, 10.0f * 0.02f},
        {"impulse: J / m", ForceMode::impulse, 2.0f, 10.0f / 2.0f},
        {"velocity change ignores mass", ForceMode::velocity_change, 4.0f, 10.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the world and keep drifting along x, so each new one
        // starts 5 further on, out of their reach.
        platform::GameObject& o = sphere(c.behaviour, Vec3(x += 5.0f, 10, 0), 0.5f);
        // The last argument switches gravity off, so nothing but the added force acts on the body.
        platform::RigidBody& b = body(o, c.mass, false);
        steps(1);
        b.add_force(Vec3(10, 0, 0), c.mode);
        EXPECT_FLOAT_EQ(b.velocity().x, 0.0f) << c.behaviour << ": applied before the step";
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected_dv, 1e-4f) << c.behaviour;
        // No force is added for this step; one left in the queue would raise the velocity a second
        // time.
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected_dv, 1e-4f) << c.behaviour << ": cleared after one step";
    }
}

TEST_F(PhysicsTest,
       forces_added_outside_a_step_carry_over_a_frame_without_steps_and_apply_once_in_a_frame_with_two) {
    platform::RigidBody& b = body(sphere("ball", Vec3(0, 10, 0), 0.5f), 1.0f, false);
    steps(1);
    b.add_force(Vec3(0, 0, 1), ForceMode::velocity_change);
    // 0.005 s is less than one step, so the push has to wait, and the time is kept for the next
    // frame.
    world.step(1, 0.005f);  // no physics step this frame
    EXPECT_EQ(physics.step_count(), 1);
    EXPECT_FLOAT_EQ(b.velocity().z, 0.0f);
    b.add_force(Vec3(0, 0, 1), ForceMode::velocity_change);
    world.step(1, 0.035f);  // 0.04 s accumulated: two steps
    EXPECT_EQ(physics.step_count(), 3);
    // The two pushes of 1 add up to 2. Applying them in both steps of the frame would give 4, and
    // dropping the first in the frame without a step would give 1.
    EXPECT_NEAR(b.velocity().z, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, torque_and_frozen_rotation) {
    platform::RigidBody& free = body(box("free", Vec3(0, 10, 0), Vec3(1)), 1.0f, false);
    platform::RigidBody& frozen = body(box("frozen", Vec3(5, 10, 0), Vec3(1)), 1.0f, false);
    // Without this, drag could slow the spin by more than the tolerance of 1e-3 allows.
    free.set_angular_drag(0.0f);
    frozen.set_freeze_rotation(true);
    steps(1);
    free.add_torque(Vec3(0, 3, 0), ForceMode::velocity_change);
    frozen.add_torque(Vec3(0, 3, 0), ForceMode::velocity_change);
    steps(1);
    EXPECT_NEAR(free.angular_velocity().y, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(frozen.angular_velocity().y, 0.0f);
}

TEST_F(PhysicsTest, explosion_force_falls_off_linearly_to_nothing_at_the_radius) {
    struct Case {
        const char* behaviour;
        float distance;
        // The push is force * (1 - distance / radius): at 1 that is 100 * 0.9 = 90. Distance runs
        // to the body's centre, as the sphere's near side at 0.75 would give 92.5. At 12 the
        // formula turns negative and must be held at 0, or the body would be pulled inwards.
        float expected_dv;  // force 100, radius 10, mass 1, velocity-change mode
    };
    const Case cases[] = {
        {"near the centre: almost full force", 1.0f, 90.0f},
        {"half way: half force", 5.0f, 50.0f},
        {"at the radius: nothing", 10.0f, 0.0f},
        {"beyond the radius: nothing", 12.0f, 0.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        z += 40.0f;
        platform::RigidBody& b = body(sphere(c.behaviour, Vec3(c.distance, 10, z), 0.25f), 1.0f, false);
        steps(1);
        // The centre shares the body's y and z, so the whole push goes along +x and any y velocity
        // would be an unwanted lift.
        b.add_explosion_force(100.0f, Vec3(0, 10, z), 10.0f, ForceMode::velocity_change);
        steps(1);
        EXPECT_NEAR(b.velocity().x, c.expected_dv, 1e-3f) << c.behaviour;
        EXPECT_NEAR(b.velocity().y, 0.0f, 1e-4f) << c.behaviour << ": along centre -> body";
    }
}

TEST_F(PhysicsTest, writing_a_dynamic_bodys_transform_teleports_it_and_keeps_its_velocity) {
    platform::GameObject& o = sphere("ball", Vec3(0, 10, 0), 0.5f);
    platform::RigidBody& b = body(o, 1.0f, false);
    b.set_velocity(Vec3(1, 0, 0));
    steps(1);
    o.transform().set_position(Vec3(100, 10, 0));
    steps(1);
    // The pose written by hand replaces the 0.02 moved in the first step; the second step then
    // adds 1 * 0.02 to it.
    EXPECT_NEAR(o.transform().position().x, 100.0f + 0.02f, 1e-4f);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, a_kinematic_body_follows_a_moving_parent_and_pushes_a_dynamic_body) {
    platform::GameObject& carrier = object("carrier", Vec3(0, 0.5f, 0));
    platform::GameObject& pusher = box("pusher", Vec3(0, 0.5f, 0), Vec3(1), &carrier.transform());
    body(pusher).set_is_kinematic(true);
    box("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    platform::GameObject& crate = box("crate", Vec3(2, 0.5f, 0), Vec3(1));
    body(crate, 1.0f);
    steps(5);
    for (int i = 0; i < 60; ++i) {
        // Only the parent is moved, 60 times 0.05 = 3 units in all. The boxes are 1 wide, so they
        // meet once the pusher reaches x = 1, after 20 rounds.
        carrier.transform().set_position(carrier.transform().position() + Vec3(0.05f, 0, 0));
        steps(1);
    }
    // The pusher's transform is never written by physics; the crate is shoved ahead of it.
    EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f);
    // Face to face the centres are 1 apart; 0.9 leaves room for a slight overlap.
    EXPECT_GT(crate.transform().position().x, 3.0f + 0.9f);
}

TEST_F(PhysicsTest, colliders_under_one_body_form_a_compound_and_a_descendant_body_is_separate) {
    platform::GameObject& car = object("car", Vec3(0, 10, 0));
    platform::RigidBody& car_body = body(car);
    platform::GameObject& chassis = object("chassis", Vec3(0, 10, 0), &car.transform());
    platform::GameObject& panel = box("panel", Vec3(1, 10, 0), Vec3(1), &chassis.transform());
    platform::GameObject& roof = box("roof", Vec3(-1, 10, 0), Vec3(1), &chassis.transform());
    platform::GameObject& bone = sphere("bone", Vec3(0, 12, 0), 0.3f, &car.transform());
    platform::RigidBody& bone_body = body(bone);
    // The collider sits two levels below the body: it belongs to the nearest body at or above it,
    // which is why the bone's collider goes to the bone.
    EXPECT_EQ(panel.get_component<platform::Collider>()->attached_rigid_body(), &car_body);
    EXPECT_EQ(roof.get_component<platform::Collider>()->attached_rigid_body(), &car_body);
    EXPECT_EQ(bone.get_component<platform::Collider>()->attached_rigid_body(), &bone_body);
    // The whole car falls as one body; the bone keeps its own.
    steps(10);
    EXPECT_NEAR(panel.transform().position().x - roof.transform().position().x, 2.0f, 1e-4f);
    EXPECT_LT(car.transform().position().y, 10.0f);
}

TEST_F(PhysicsTest, centre_of_mass_shifts_the_pivot_of_the_compound) {
    platform::GameObject& o = box("bar", Vec3(0, 10, 0), Vec3(4, 0.2f, 0.2f));
    platform::RigidBody& b = body(o, 1.0f, false);
    // The offset is in the object's own space and puts the pivot at the bar's end, 2 from its
    // middle. It shows in world_center_of_mass before any step has run.
    b.set_center_of_mass(Vec3(2, 0, 0));
    EXPECT_NEAR(b.world_center_of_mass().x, 2.0f, 1e-6f);
    steps(1);
    b.set_angular_velocity(Vec3(0, 2, 0));
    // 25 steps at 2 rad/s turn the bar by about 1 rad, which carries its origin some 1.9 units.
    steps(25);
    // Spinning about x = 2 moves the object's origin; spinning about its origin would not.
    EXPECT_GT(glm::length(o.transform().position() - Vec3(0, 10, 0)), 0.5f);
    EXPECT_NEAR(glm::length(b.world_center_of_mass() - Vec3(2, 10, 0)), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, drag_slows_a_body_by_exp_of_minus_drag_per_second) {
    platform::RigidBody& b = body(sphere("ball", Vec3(0, 10, 0), 0.5f), 1.0f, false);
    b.set_drag(1.0f);
    steps(1);
    b.set_velocity(Vec3(10, 0, 0));
    // 50 steps make 1 s, so 10 falls to about 3.68. Damping by a factor of 0.98 a step ends near
    // 3.64, still within the tolerance.
    steps(50);
    EXPECT_NEAR(b.velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST_F(PhysicsTest, without_a_physics_world_colliders_and_bodies_are_inert) {
    test_support::TestWorld bare;
    platform::GameObject& o = bare.create("ball");
    o.add_component<platform::SphereCollider>();
    auto& b = o.add_component<platform::RigidBody>();
    // The call must be accepted even though no step will ever use the force.
    b.add_force(Vec3(1, 0, 0));
    bare.step(10, 0.02f);
    EXPECT_EQ(o.transform().position(), Vec3(0.0f));
    EXPECT_EQ(b.velocity(), Vec3(0.0f));
    EXPECT_EQ(o.get_component<platform::Collider>()->attached_rigid_body(), nullptr);
}

}  // namespace
}  // namespace physics_test
