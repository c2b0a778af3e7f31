// The city car: start-up and switch-on, following its ring, the drive and steer step, the player's
// buttons, braking and the horn, crashes, the police chase and officer, smoke, explosion and wreck.

#include <gtest/gtest.h>

#include <cmath>

#include "ai/enemy_subscribe.h"
#include "car_fixture.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "player/pause_functionality.h"
#include "player/player_tps_controller.h"
#include "support/temp_dir.h"

namespace car_test {
namespace {

// An ordinary traffic car switches itself off in its first step and waits in the pool. Start-up
// has by then copied the driver, found the door point and noted the radius of the entry sphere.
// The rows then reuse the same car as the pool would: off, placed, given a path and a node, and on
// again.
TEST_F(CarTest, a_pooled_car_rests_off_and_comes_on_facing_its_next_node_with_its_driver_seated) {
    platform::GameObject& driver_template = object("pedestrian", Vec3(0.0f));
    driver_template.add_component<platform::RigidBody>();
    driver_template.add_component<platform::CapsuleCollider>();
    driver_template.set_active(false);
    CarOptions o;
    o.drivers = {&driver_template};
    BuiltCar c = make_car("car", Vec3(0.0f), o);
    traffic::Path_maker& path = ring("ring", {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
    steps(1);
    EXPECT_FALSE(c.root->active_self()) << "back in the pool after its start-up";
    ASSERT_NE(c.car->Driver.get(), nullptr);
    EXPECT_FALSE(c.car->Driver->active_self());
    EXPECT_EQ(c.car->police_idle_pos.get(), &c.door_point->transform());
    EXPECT_FLOAT_EQ(c.car->car_trigger_radius, 2.2f);

    struct Case {
        const char* name;
        int node;
        Vec3 faces;
    };
    const Case cases[] = {
        {"placed on node 0 it faces node 1", 0, {0, 0, 1}},
        {"placed on node 1 it faces node 2", 1, {1, 0, 0}},
        {"placed on the last node it faces node 0", 2, {-0.7071f, 0, -0.7071f}},
        {"an index past the list is wrapped", 4, {1, 0, 0}},
    };
    // The position and the path fields must be written while the car is off, because switching it
    // on is what turns it. Index 4 wraps to 4 % 3 = 1, so that row stands on node 1 and faces node
    // 2, along +x. From node 2 at (20, 0, 20) the way back to node 0 is (-20, 0, -20), which
    // normalises to -0.7071 on both axes.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.root->set_active(false);
        c.root->transform().set_position(
            path.optimized_list_of_nodes[static_cast<std::size_t>(k.node % 3)]->position());
        c.car->path_ref = &path.transform();
        c.car->currentnode = k.node;
        // A low value, so that the refill to 100 on switch-on can be seen.
        c.car->Car_health = 3.0f;
        c.root->set_active(true);
        const Vec3 forward = c.root->transform().forward();
        EXPECT_NEAR(forward.x, k.faces.x, 1e-3f);
        EXPECT_NEAR(forward.z, k.faces.z, 1e-3f);
        EXPECT_FLOAT_EQ(c.car->Car_health, 100.0f);
        EXPECT_TRUE(c.car->Driver->active_self());
        EXPECT_EQ(c.car->Driver->transform().parent(), &c.seat->transform());
        // A seated driver must not take part in the physics: its body is kinematic and its capsule
        // is off while it rides on the seat.
        EXPECT_TRUE(c.car->driver_rigid->is_kinematic());
        EXPECT_FALSE(c.car->driver_capsule->enabled());
    }
}

TEST_F(CarTest, waypoints_advance_within_3_m_wrap_to_node_0_and_skip_a_missing_or_empty_path) {
    // A mission car stays on after start-up. Without the flag the first step would send it back to
    // the pool.
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    traffic::Path_maker& path = ring("ring", {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
    traffic::Path_maker& empty = ring("empty", {});
    steps(1);
    struct Case {
        const char* name;
        traffic::Path_maker* path;
        int node;
        Vec3 car_at;
        int expected;
    };
    // The distances behind the rows: at z = 5 the car is 15 m from node 1, at z = 17.5 it is 2.5 m
    // away, and at x = 19 it is 1 m from node 2. Index 5 counts as 5 % 3 = 2, the last node, so
    // the next one is 0. With no path or no nodes the index keeps its value of 4, and there is no
    // list length to wrap by.
    const Case cases[] = {
        {"far from its node: no change", &path, 1, {0, 0, 5}, 1},
        {"within 3 m: the next node", &path, 1, {0, 0, 17.5f}, 2},
        {"at the last node: node 0", &path, 2, {19, 0, 20}, 0},
        {"an index past the list counts wrapped", &path, 5, {19, 0, 20}, 0},
        {"no path: nothing to reach", nullptr, 4, {0, 0, 0}, 4},
        {"a path without nodes: nothing to reach", &empty, 4, {0, 0, 0}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.car->path = k.path;
        c.car->currentnode = k.node;
        c.root->transform().set_position(k.car_at);
        c.car->Check_Waypoint_Distance();
        // Steering runs in each row as well, because it needs the same node and must give a finite
        // input even when there is none.
        c.car->Steer_Method_AI();
        EXPECT_EQ(c.car->currentnode, k.expected);
        EXPECT_TRUE(std::isfinite(c.car->inputX));
    }
}

// The vector from the car to its node has zero length here, and dividing by that length would make
// the steering NaN. The input starts at 0.5 so that easing towards zero can be told from simply
// leaving it alone.
TEST_F(CarTest, a_car_standing_on_its_node_steers_straight_instead_of_by_nan) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    traffic::Path_maker& path = ring("one", {{0, 0, 0}});
    steps(1);
    c.car->path = &path;
    c.car->currentnode = 0;
    c.car->inputX = 0.5f;
    c.car->Steer_Method_AI();
    EXPECT_TRUE(std::isfinite(c.car->inputX));
    EXPECT_LT(c.car->inputX, 0.5f) << "eases towards straight ahead";
}

TEST_F(CarTest, the_turn_is_limited_by_forward_speed_and_flips_in_reverse) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    steps(1);
    c.car->set_enabled(false);  // only the step under test runs
    struct Case {
        const char* name;
        float forward_speed;
        float input_x;
        float yaw;  // degrees turned by one step
    };
    // steering 40, frame 0.02 s: a full input asks for 0.8, the speed allows |zVel| x 0.2; doubled.
    const Case cases[] = {
        {"at rest: no turn whatever the input", 0.0f, 1.0f, 0.0f},
        {"slow: limited by the speed", 1.0f, 1.0f, 0.4f},
        {"fast: the full input", 5.0f, 1.0f, 1.6f},
        {"reversing: the other way", -5.0f, 1.0f, -1.6f},
        {"no input: straight on", 5.0f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row turns the car, so the rotation is reset first; world z is then the car's
        // forward axis and the velocity below is pure forward speed.
        c.root->transform().set_rotation(platform::k_identity);
        c.body->set_velocity(Vec3(0.0f, 0.0f, k.forward_speed));
        c.body->set_angular_velocity(Vec3(0.1f, 2.0f, 0.3f));
        c.car->steering = 40.0f;
        c.car->inputX = k.input_x;
        c.car->inputY = 0.0f;
        c.car->Accelerate_steer_mechanics();
        float yaw = c.root->transform().euler_angles().y;
        // Euler angles come back as 0 to 360, so a turn of -1.6 reads as 358.4 and is brought back
        // to a signed value.
        if (yaw > 180.0f) yaw -= 360.0f;
        EXPECT_NEAR(yaw, k.yaw, 1e-3f);
        EXPECT_NEAR(c.car->zVel, k.forward_speed, 1e-4f);
        const Vec3 spin = c.body->angular_velocity();
        EXPECT_FLOAT_EQ(spin.y, 0.0f) << "the vertical spin is taken away";
        EXPECT_FLOAT_EQ(spin.x, 0.1f);
    }
}

// The rows set the throttle and the wheel counts by hand, call the drive step once and let one
// physics step turn its forces into velocity. The car has no gravity of its own by default and
// hangs 10 m up, clear of anything it could touch, so a change in speed comes from that one call.
TEST_F(CarTest, drive_force_follows_the_throttle_and_the_wheels_and_an_ai_brake_only_presses_down) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    steps(1);
    // With the script disabled its own frame update cannot add a second push or overwrite the
    // values set below.
    c.car->set_enabled(false);
    struct Case {
        const char* name;
        bool player;
        float input_y;
        int front, back;
        int forward_sign;  // change of forward speed over one physics step
        bool pressed_down;
        bool extra_gravity;
    };
    const Case cases[] = {
        {"AI braking with its back wheels down: no drive, pressed down", false, 0.0f, 2, 2, 0, true, false},
        {"AI throttle with its front wheels down: forwards", false, 1.0f, 2, 2, +1, true, false},
        {"AI throttle with no wheel down: no drive, falls faster", false, 1.0f, 0, 0, 0, false, true},
        {"the player's brake button reverses", true, -1.0f, 2, 2, -1, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.root->transform().set_position_and_rotation(Vec3(0.0f, 10.0f, 0.0f), platform::k_identity);
        c.body->set_velocity(Vec3(0.0f, 0.0f, 5.0f));
        c.body->set_angular_velocity(Vec3(0.0f));
        steps(1);  // settle the pose written above
        // Written again after the settling step, so that each row starts from exactly 5 m/s
        // forward and no vertical speed.
        c.body->set_velocity(Vec3(0.0f, 0.0f, 5.0f));
        c.car->check_player = k.player;
        c.car->inputY = k.input_y;
        c.car->inputX = 0.0f;
        c.car->FtiresOnGround = k.front;
        c.car->BtiresOnGround = k.back;
        c.car->tiresOnGround = k.front + k.back;
        c.car->horsepower = 30.0f;
        c.car->Accelerate_steer_mechanics();
        steps(1);
        const Vec3 v = c.body->velocity();
        if (k.forward_sign == 0) {
            EXPECT_NEAR(v.z, 5.0f, 1e-3f);
        }
        if (k.forward_sign > 0) {
            EXPECT_GT(v.z, 5.001f);
        }
        if (k.forward_sign < 0) {
            EXPECT_LT(v.z, 4.999f);
        }
        if (k.pressed_down) {
            EXPECT_LT(v.y, -1e-3f);
        }
        // Off the ground: one step of the world's gravity on top (9.81 x 0.02), nothing else.
        if (k.extra_gravity) {
            EXPECT_NEAR(v.y, -9.81f * k_step, 1e-3f);
        }
    }
}

// The steering axis moves by 3 per second while a button is held, and the input is that axis x
// steering x 0.03. One 0.02 s frame to the left gives -0.06, and -0.06 x 60 x 0.03 = -0.108. A
// second frame takes the axis to -0.12. Releasing the buttons drops both to zero at once instead
// of ramping back.
TEST_F(CarTest, the_players_buttons_give_throttle_and_a_steering_ramp) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    steps(1);
    c.car->set_enabled(false);
    c.car->steering = 60.0f;
    platform::Input& in = world.input();
    in.press("Race");
    in.press("Left");
    steps(1);
    // Called by hand once after each step, since the script is disabled; a further call in the
    // same frame would move the axis again.
    c.car->GetInput();
    EXPECT_FLOAT_EQ(c.car->inputY, 1.0f);
    EXPECT_NEAR(c.car->car_speed_axis, -3.0f * k_step, 1e-6f);
    EXPECT_NEAR(c.car->inputX, -3.0f * k_step * 60.0f * 0.03f, 1e-6f);
    in.press("Right");  // both held: left wins
    in.release("Race");
    in.press("Brake");
    steps(1);
    c.car->GetInput();
    EXPECT_FLOAT_EQ(c.car->inputY, -1.0f);
    EXPECT_NEAR(c.car->car_speed_axis, -6.0f * k_step, 1e-6f);
    in.release("Left");
    in.release("Right");
    in.release("Brake");
    steps(1);
    c.car->GetInput();
    EXPECT_FLOAT_EQ(c.car->inputY, 0.0f);
    EXPECT_FLOAT_EQ(c.car->inputX, 0.0f);
    EXPECT_FLOAT_EQ(c.car->car_speed_axis, 0.0f);
}

// The change of driver is noticed in the frame after check_player changes, and once remembers that
// the player's values are in. Taking the car puts player_horse_power into horsepower and widens
// the entry sphere from 2.2 to 3; leaving it brings back horsepower_save and the radius noted at
// start-up.
TEST_F(CarTest, taking_the_car_swaps_in_the_players_values_and_leaving_it_restores_them) {
    BuiltCar c = make_car("car", Vec3(0.0f));
    traffic::Path_maker& path = ring("ring", {{0, 0, 0}, {0, 0, 40}});
    steps(1);
    c.car->horsepower = 30.0f;
    // The value to go back to is kept separately, so both fields are set to 30 here; horsepower
    // itself is overwritten while the player drives.
    c.car->horsepower_save = 30.0f;
    c.car->player_horse_power = 60.0f;
    c.car->path_ref = &path.transform();
    c.root->set_active(true);
    // Placed under the seat before check_player is set, because the script takes the player's
    // seated object from there in the next frame.
    platform::GameObject& seated = object("PlayerSeated", Vec3(0.0f), &c.seat->transform());
    c.car->check_player = true;
    steps(1);
    EXPECT_TRUE(c.car->once);
    EXPECT_FLOAT_EQ(c.car->horsepower, 60.0f);
    EXPECT_EQ(c.car->Player_Driver.get(), &seated);
    EXPECT_FLOAT_EQ(c.car->car_Trigger->get_component<platform::SphereCollider>()->radius(), 3.0f);
    c.car->check_player = false;
    c.car->BrakeApply_whenplayergetoutofcar();
    EXPECT_TRUE(c.car->isbrake);
    steps(1);
    EXPECT_FALSE(c.car->once);
    EXPECT_FLOAT_EQ(c.car->horsepower, 30.0f);
    EXPECT_FLOAT_EQ(c.car->car_Trigger->get_component<platform::SphereCollider>()->radius(), 2.2f);
}

// Swaps in a backend that records what is played, so the tests can count sounds by clip name. The
// previous backend has to be put back in the destructor: audio_ is destroyed before the world in
// the base class, which would otherwise be left with a dead backend.
class HornTest : public CarTest {
protected:
    HornTest() { previous_ = platform::set_audio_backend(&audio_); }
    ~HornTest() override { platform::set_audio_backend(previous_); }
    platform::RecordingAudioBackend audio_;
    platform::AudioBackend* previous_ = nullptr;
};

// The waits add up from the brake request: nothing at 0.9 s, the first horn by 1.1 s, the second
// by 6.1 s, still two at 17.9 s and the third by 18.2 s. The horns are thus due at 1, 6 and 18 s,
// and the checks sit close to either side of the first and the third.
TEST_F(HornTest, a_blocked_car_honks_after_1_s_then_after_5_and_12_s_until_released) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    steps(1);
    c.car->BrakeApply();
    EXPECT_TRUE(c.car->isbrake);
    run_real(0.9f);
    EXPECT_EQ(audio_.play_count("horn"), 0);
    run_real(0.2f);
    EXPECT_EQ(audio_.play_count("horn"), 1) << "1 s after the request";
    run_real(5.0f);
    EXPECT_EQ(audio_.play_count("horn"), 2) << "5 s later";
    run_real(11.8f);
    EXPECT_EQ(audio_.play_count("horn"), 2);
    run_real(0.3f);
    EXPECT_EQ(audio_.play_count("horn"), 3) << "12 s later";
    c.car->No_Brake();
    // Longer than the longest gap of 12 s, so a horn still waiting from before the release would
    // be heard.
    run_real(30.0f);
    EXPECT_EQ(audio_.play_count("horn"), 3) << "released: the chain ends";

    // A player-driven car neither brakes nor honks for its sensor.
    c.car->check_player = true;
    c.car->BrakeApply();
    EXPECT_FALSE(c.car->isbrake);
    // Twice the 1 s delay of the first horn, so a request taken by mistake would show up in the
    // count.
    run_real(2.0f);
    EXPECT_EQ(audio_.play_count("horn"), 3);
}

// The bodies are 4.2 m long and their centres 6 m apart, which leaves a gap of 1.8 m. Closing at 8
// m/s they meet after about 0.23 s, well inside the 30 frames, or 0.6 s. Each car has two
// overlapping body colliders, so several pairs touch in one crash, and yet each car must go from
// 100 to 90 and no lower.
TEST_F(CarTest, two_ai_cars_meeting_each_lose_10_once_however_many_colliders_touch) {
    box("road", Vec3(0.0f, 0.0f, 0.0f), Vec3(40.0f, 0.6f, 40.0f));  // top at 0.3, under the bodies
    CarOptions o;
    o.mission = true;
    o.gravity = true;
    BuiltCar a = make_car("a", Vec3(0.0f, 0.0f, 0.0f), o);
    BuiltCar b = make_car("b", Vec3(0.0f, 0.0f, 6.0f), o);
    steps(1);
    for (BuiltCar* c : {&a, &b})
        c->car->touchLB = c->car->touchLF = c->car->touchRB = c->car->touchRF = true;
    a.body->set_velocity(Vec3(0.0f, 0.0f, 4.0f));
    b.body->set_velocity(Vec3(0.0f, 0.0f, -4.0f));
    steps(30);
    EXPECT_FLOAT_EQ(a.car->Car_health, 90.0f);
    EXPECT_FLOAT_EQ(b.car->Car_health, 90.0f);
}

// One blow takes the health past both the smoke and the explosion limit. The two stages still come
// one per frame: smoke first, with time running normally, then the explosion. The explosion hides
// the shell, shows the debris, freezes the car's body and slows time to a tenth, with the physics
// step going from 0.02 to 0.002 along with it.
TEST_F(CarTest, health_from_15_to_minus_5_smokes_that_frame_and_explodes_the_next) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    steps(1);
    c.car->Car_health = -5.0f;  // 15 down to -5 by one blow
    steps(1);
    EXPECT_TRUE(c.smoke->active_self());
    EXPECT_FALSE(c.debris->active_self());
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    steps(1);
    EXPECT_TRUE(c.debris->active_self());
    EXPECT_FALSE(c.shell->active_self());
    EXPECT_TRUE(c.body->is_kinematic());
    EXPECT_FALSE(c.piece->get_component<platform::RigidBody>()->is_kinematic()) << "the debris flies";
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.1f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.002f);
    c.car->Car_health = -50.0f;  // further harm changes nothing
    run_real(1.9f);
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.1f) << "0.2 s of game time is 2 s of real time";
    // 2.1 real seconds after the explosion, about 0.21 s of game time, normal speed is back and
    // the smoke is off, while the wreck stays in the scene.
    run_real(0.2f);
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
    EXPECT_FALSE(c.smoke->active_self());
    EXPECT_TRUE(c.root->active_self());
    run_real(5.1f);
    EXPECT_FALSE(c.root->active_self()) << "switched off 5 s after the slow motion";
    EXPECT_TRUE(c.piece->get_component<platform::RigidBody>()->is_kinematic());
    // This is the offset at which make_car built the piece. The debris has to return to it, and be
    // kinematic again, or the next explosion would start from where the pieces last landed.
    EXPECT_LT(platform::distance(c.piece->transform().local_position(), Vec3(0.5f, 1.0f, 1.2f)), 1e-4f);

    // The next switch-on makes the car whole again.
    c.root->set_active(true);
    EXPECT_FLOAT_EQ(c.car->Car_health, 100.0f);
    EXPECT_TRUE(c.shell->active_self());
    EXPECT_FALSE(c.debris->active_self());
    EXPECT_FALSE(c.body->is_kinematic());
    EXPECT_TRUE(c.car->explode_once);
}

// The time scale is global, so a car that goes away in the middle of its slow motion must restore
// it itself; its own later frames will not come. Both ways of going are tried: switching the car
// off and destroying it.
TEST_F(CarTest, a_wreck_leaving_during_its_slow_motion_brings_normal_time_back_at_once) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
        BuiltCar c = make_car(destroyed ? "gone" : "off", Vec3(0.0f), CarOptions{.mission = true});
        steps(1);
        c.car->Car_health = 0.0f;
        // With this flag false the smoke stage is passed over, and the explosion comes in the very
        // next step instead of the one after.
        c.car->car_health_smoke_bool = false;
        steps(1);
        ASSERT_FLOAT_EQ(platform::time_scale(), 0.1f);
        if (destroyed) {
            platform::destroy(*c.root);
        } else {
            c.root->set_active(false);
        }
        steps(1);
        EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
        EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
        // Longer than the 2 s of slow motion and the 5 s before a wreck is switched off put
        // together.
        run_real(10.0f);  // whatever is still pending leaves normal time alone
        EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    }
}

// The bystander stands 4 m from the car and the other person 30 m away, so the test pins the reach
// of the blast between the two without fixing its exact value. Both have a collider, a body and
// the same tag; distance is what sets them apart.
TEST_F(CarTest, the_blast_kills_the_driver_and_the_people_near) {
    platform::GameObject& driver_template = mortal_driver_template("gangster", "Enemy_Gangster");
    CarOptions o;
    o.mission = true;
    o.drivers = {&driver_template};
    BuiltCar c = make_car("car", Vec3(0.0f), o);
    platform::GameObject& near = sphere("bystander", Vec3(4.0f, 0.5f, 0.0f), 0.4f);
    near.set_tag("Enemy_Civilian");
    body(near, 70.0f, false);
    auto& near_health = near.add_component<ai::Generic_Health_System>();
    platform::GameObject& far = sphere("far away", Vec3(30.0f, 0.5f, 0.0f), 0.4f);
    far.set_tag("Enemy_Civilian");
    body(far, 70.0f, false);
    auto& far_health = far.add_component<ai::Generic_Health_System>();
    steps(1);
    // A mission car's driver copy stays off until the car is switched on again.
    c.root->set_active(false);
    c.root->set_active(true);
    ASSERT_NE(c.car->driver_health_system.get(), nullptr);
    // Set just before the explosion, so that the losses checked below start from a known 100.
    near_health.health = 100;
    far_health.health = 100;
    c.car->Car_health = 0.0f;
    c.car->car_health_smoke_bool = false;
    steps(1);
    EXPECT_LE(c.car->driver_health_system->health, 0) << "the driver dies in the car";
    EXPECT_LE(near_health.health, 0);
    EXPECT_EQ(far_health.health, 100);
}

// The player sits in the car while the driver recorded for it is an object of its own. The
// explosion must harm the first and spare the second. The player stays on the seat through the
// slow motion, and the harm and the empty seat are checked once time is back to normal.
TEST_F(CarTest, the_player_driving_an_exploding_car_takes_100_and_is_put_out_after_the_slow_motion) {
    test_support::TempDir data;
    // Points the data folder at a temporary directory, so the test stays away from the real one.
    // Preferences are closed at the end of the test, before data goes out of scope and removes the
    // directory.
    platform::set_data_folder(data.path());
    // A static that outlives this world; it is cleared before and after, so that no test sees the
    // controller of another.
    Player_Tps_Controller::tps_controller = nullptr;
    platform::GameObject& driver_template = mortal_driver_template("pedestrian");
    CarOptions o;
    o.mission = true;
    o.drivers = {&driver_template};
    BuiltCar c = make_car("car", Vec3(0.0f), o);
    // The player seated: under the seat, with no collider of its own switched on.
    player->transform().set_parent(&c.seat->transform());
    player->transform().set_local_position(Vec3(0.0f));
    auto& controller = player->add_component<Player_Tps_Controller>();
    steps(1);
    c.root->set_active(false);
    c.root->set_active(true);  // seats the recorded driver
    // Above 100, so the player survives the blast and the loss of exactly 100 can be read from the
    // 50 that remain.
    controller.player_health = 150.0f;
    const int driver_health = c.car->driver_health_system->health;
    c.car->check_player = true;
    c.car->Car_health = 0.0f;
    c.car->car_health_smoke_bool = false;
    steps(1);
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.1f);
    EXPECT_EQ(player->transform().parent(), &c.seat->transform()) << "seated through the slow motion";
    EXPECT_EQ(c.car->driver_health_system->health, driver_health) << "no harm to a driver who is not there";
    run_real(2.1f);
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(controller.player_health, 50.0f);
    EXPECT_EQ(player->transform().parent(), nullptr);
    Player_Tps_Controller::tps_controller = nullptr;
    platform::close_preferences();
}

// Both cars are beyond the limit at the end, but they leave in different ways: the police car is
// destroyed, while the traffic car is switched off and kept for reuse.
TEST_F(CarTest, a_police_car_whose_officer_left_is_destroyed_when_far_while_traffic_goes_back_to_the_pool) {
    platform::GameObject& officer = object("police_man", Vec3(0.0f));
    officer.set_tag("Enemy_Police");
    officer.set_active(false);
    CarOptions police;
    police.tag = "Five_Star";
    police.police = true;
    police.drivers = {&officer};
    BuiltCar p = make_car("police", Vec3(0.0f, 0.0f, 50.0f), police);
    BuiltCar t = make_car("traffic", Vec3(10.0f, 0.0f, 50.0f));
    traffic::Path_maker& path = ring("ring", {{10, 0, 50}, {10, 0, 90}});
    steps(1);
    // The references are taken while both cars exist. After the destruction the plain pointer in
    // BuiltCar would dangle, whereas a Ref reads as null.
    const platform::Ref<platform::GameObject> police_root = p.root;
    const platform::Ref<platform::GameObject> traffic_root = t.root;
    // The traffic car went back to the pool in the first step, so it needs a path and a switch-on
    // before it can be tested on the road.
    t.car->path_ref = &path.transform();
    t.root->set_active(true);
    // Set by hand in place of the whole scene in which the officer gets out.
    p.car->not_more_police = true;
    steps(2);
    EXPECT_TRUE(p.root->active_self());
    // Moves the camera from 50 m to 150 m away, past the 90 m set by the fixture.
    camera->transform().set_position(Vec3(0.0f, 2.0f, -100.0f));
    steps(2);
    EXPECT_EQ(police_root.get(), nullptr) << "destroyed for good";
    ASSERT_NE(traffic_root.get(), nullptr) << "pooled, not destroyed";
    EXPECT_FALSE(traffic_root->active_self());
}

// The car stands at z = -24, 6 m from the player at z = -30. The officer starts as a seated copy,
// with its AI in Sit_in_car, and the test follows the car through its three stages: brake, open
// the door, let the officer out.
TEST_F(CarTest, a_police_car_at_the_player_opens_its_door_and_lets_its_officer_out_to_fight) {
    platform::GameObject& officer = object("police_man", Vec3(0.0f));
    officer.set_tag("Enemy_Police");
    officer.add_component<platform::RigidBody>();
    officer.add_component<platform::CapsuleCollider>();
    officer.add_component<ai::EnemySubscribe>().types_of_ai = ai::AI_Types::Sit_in_car;
    officer.set_active(false);
    CarOptions o;
    o.tag = "Five_Star";
    o.police = true;
    o.drivers = {&officer};
    BuiltCar c = make_car("police", Vec3(0.0f, 0.0f, -24.0f), o);
    steps(1);
    platform::GameObject* driver = c.car->Driver.get();
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->active_self()) << "a police officer sits in the car from the start";
    EXPECT_EQ(driver->transform().parent(), &c.seat->transform());
    EXPECT_NEAR(c.root->transform().forward().z, -1.0f, 1e-4f) << "faces the player";
    // From here on police_mechanics runs when the test calls it and not in the frames between. The
    // door may already have moved in the first step, which is why its angle is measured before the
    // next call.
    c.car->set_enabled(false);
    c.body->set_velocity(Vec3(0.0f));
    // Within 10 m and at rest: the brake goes on and the door swings at 300 degrees a second.
    const float opened = platform::angle_between(c.door->transform().local_rotation(), platform::k_identity);
    c.car->police_mechanics();
    EXPECT_TRUE(c.car->isbrake);
    EXPECT_NEAR(platform::angle_between(c.door->transform().local_rotation(), platform::k_identity),
                opened + 300.0f * platform::delta_time(), 1e-2f);
    // At 300 degrees a second a 0.02 s frame turns the door by 6 degrees, so the full 45 take
    // about 8 calls. The bound of 200 ends the loop if the officer never gets out, and the
    // assertion below then reports it.
    for (int frame = 0; frame < 200 && !c.car->not_more_police; ++frame) {
        steps(1);
        c.car->police_mechanics();
    }
    ASSERT_TRUE(c.car->not_more_police);
    EXPECT_NEAR(c.door->transform().local_euler_angles().y, 45.0f, 1e-3f);
    // Getting out undoes the seating: the officer has no parent, stands on the door point, and has
    // its body and capsule working again, which it needs to move and fight on its own.
    EXPECT_EQ(driver->transform().parent(), nullptr);
    EXPECT_LT(platform::distance(driver->transform().position(), c.door_point->transform().position()),
              1e-4f);
    const auto* brain = driver->get_component<ai::EnemySubscribe>();
    EXPECT_EQ(brain->types_of_ai, ai::AI_Types::Police_AI);
    EXPECT_EQ(brain->ai_behaviour_action, ai::AI_Behaviour_Actions::Melee_Fight_and_shooting);
    EXPECT_FALSE(driver->get_component<platform::RigidBody>()->is_kinematic());
    EXPECT_TRUE(driver->get_component<platform::CapsuleCollider>()->enabled());
}

// The pause is noticed frame by frame: the first paused frame makes the body kinematic and sets
// pause_once, and the first frame after the pause undoes both. Without that flag the car could not
// tell a body frozen by the pause from one that was kinematic for another reason.
TEST_F(CarTest, the_pause_freezes_the_car_and_the_first_frame_after_lets_it_go) {
    BuiltCar c = make_car("car", Vec3(0.0f), CarOptions{.mission = true});
    steps(1);
    Pause_functionality::pause = true;
    steps(1);
    EXPECT_TRUE(c.body->is_kinematic());
    EXPECT_TRUE(c.car->pause_once);
    // The flag is static, so it must be false again when the test ends or later tests would start
    // paused.
    Pause_functionality::pause = false;
    steps(1);
    EXPECT_FALSE(c.body->is_kinematic());
    EXPECT_FALSE(c.car->pause_once);
}

// The search climbs from the collider through the shell to the car's root and stops at the first
// object with the script. The extra parent above the car has none, so a search that went straight
// to the topmost object would find nothing. A collider with no car above it gives null, which
// callers have to expect.
TEST_F(CarTest, a_car_from_any_of_its_colliders_is_the_nearest_holder_of_the_script_above) {
    platform::GameObject& street = object("parked cars", Vec3(0.0f));
    BuiltCar c = make_car("parked", Vec3(0.0f));
    c.root->transform().set_parent(&street.transform());
    const platform::Collider& body_collider =
        *c.shell->transform().child(0)->game_object().get_component<platform::Collider>();
    EXPECT_EQ(traffic::car_of(body_collider), c.car);
    platform::GameObject& loose = box("loose", Vec3(20.0f, 0.0f, 0.0f), Vec3(1.0f));
    EXPECT_EQ(traffic::car_of(*loose.get_component<platform::Collider>()), nullptr);
}

}  // namespace
}  // namespace car_test
