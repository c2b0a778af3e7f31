// Taking a car: the entry volume and its button, the walk to the door and the turn there, the door
// and the seat, the carjacked driver, the chase view, the way out, the abort when the car goes away,
// and the blast out of the seat.

#include <cmath>

#include "car_entry_fixture.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "player/third_person_character.h"
#include "player/third_person_user_control.h"

namespace player_test {
namespace {

using platform::Quat;
using platform::Vec3;

bool shown(const platform::Ref<platform::GameObject>& object) {
    return object && object->active_in_hierarchy();
}

float yaw_of(Quat q) {
    return platform::euler_from_quat(q).y;
}

TEST_F(CarEntryTest, WalkingIntoTheEntryVolumeOffersTheDriveButtonAndLeavingWithdrawsIt) {
    TestCar car = make_car(Vec3(6.0f, 0.0f, 0.0f), 0.0f);
    ASSERT_FALSE(shown(controller().car_drive_btn));
    p.player->transform().set_position(Vec3(4.2f, 0.0f, 0.0f));  // inside the 2.2 m sphere
    world_.step(2);
    EXPECT_TRUE(shown(controller().car_drive_btn));
    EXPECT_EQ(controller().object_that_hit.get(), car.trigger);
    p.player->transform().set_position(Vec3(0.0f, 0.0f, 0.0f));
    world_.step(2);
    EXPECT_FALSE(shown(controller().car_drive_btn));
    EXPECT_EQ(controller().car_ai_get_components.get(), car.script);
}

TEST_F(CarEntryTest, TheWholeWayInThenOutAgain) {
    TestCar car = make_car(Vec3(3.0f, 0.0f, 6.0f), 30.0f);
    controller().on_trigger_enter(*car.volume());
    ASSERT_TRUE(shown(controller().car_drive_btn));

    controller().drive_car();
    EXPECT_TRUE(controller().Drive);
    EXPECT_EQ(p.free_look->m_UpdateType, AbstractTargetFollower::LateUpdate);
    EXPECT_FALSE(shown(controller().car_drive_btn));
    EXPECT_FALSE(shown(controller().near_bullet_sound));
    EXPECT_TRUE(controller().go_towards_car_door);
    EXPECT_EQ(controller().target.get(), car.door_point);
    EXPECT_EQ(controller().driver.get(), car.driver);
    EXPECT_TRUE(car.obstacle->enabled()) << "the walk must go round the car";
    EXPECT_FALSE(p.player->get_component<ThirdPersonCharacter>()->enabled());
    EXPECT_TRUE(controller().rb->is_kinematic());

    // Walked there by the agent, then turned to the door point's facing.
    ASSERT_TRUE(step_until([] { return Player_Tps_Controller::not_allowed_to_walk; }));
    EXPECT_LE(platform::distance(p.player->transform().position(), car.door_point->position()), 0.5f);
    EXPECT_TRUE(
        platform::rotations_equal(p.player->transform().local_rotation(), car.door_point->local_rotation()));
    EXPECT_EQ(p.player->transform().parent(), &car.seat->transform());
    EXPECT_FALSE(controller().go_towards_car_door);
    EXPECT_FALSE(controller().agent->enabled());
    EXPECT_TRUE(animator().get_bool("drive_car"));

    // The entry clip opens the door, the driver is thrown onto the door point, the player sits, the
    // door shuts and the chase view takes over.
    ASSERT_TRUE(step_until([] { return Player_Tps_Controller::switch_camera_towards_car; }, 600));
    EXPECT_TRUE(
        platform::positions_equal(p.player->transform().position(), car.seat->transform().position()));
    EXPECT_TRUE(platform::rotations_equal(car.door->transform().local_rotation(), platform::k_identity));
    EXPECT_TRUE(car.script->check_player);
    EXPECT_EQ(p.free_look->m_UpdateType, AbstractTargetFollower::FixedUpdate);
    EXPECT_EQ(p.free_look->m_Target.get(), &p.player->transform());
    EXPECT_FALSE(car.obstacle->enabled());
    EXPECT_TRUE(shown(controller().drive_car_ui));
    EXPECT_TRUE(shown(controller().car_exit_btn));
    EXPECT_FALSE(shown(controller().player_control_ui));

    ASSERT_NE(car.driver, nullptr);
    EXPECT_EQ(car.driver->transform().parent(), nullptr);
    auto* brain = car.driver->get_component<ai::EnemySubscribe>();
    EXPECT_EQ(brain->types_of_ai, ai::AI_Types::Civilian_AI);
    EXPECT_EQ(brain->ai_behaviour_action, ai::AI_Behaviour_Actions::Fear_and_run);
    EXPECT_EQ(brain->target.get(), &p.player->transform());
    EXPECT_FALSE(car.driver->get_component<platform::Animator>()->get_bool("Sit_Idle_In_Car"));
    EXPECT_LE(car.driver->get_component<ai::Generic_Health_System>()->health, 90);
    EXPECT_TRUE(car.driver->get_component<ai::RagdollHelper>()->ragdolled());

    // The driver gets up 3 s later.
    world_.run_for(4.0f);
    EXPECT_FALSE(car.driver->get_component<ai::RagdollHelper>()->ragdolled());

    // Out again: the exit clip opens the door, the player slides to the door point, the door shuts.
    controller().Exit_car();
    EXPECT_EQ(p.free_look->m_UpdateType, AbstractTargetFollower::FixedUpdate);
    EXPECT_FALSE(shown(controller().car_exit_btn));
    EXPECT_TRUE(animator().get_bool("exit_car"));
    EXPECT_FALSE(animator().get_bool("drive_car"));
    ASSERT_TRUE(step_until([this] { return !controller().Drive; }, 600));
    EXPECT_EQ(p.player->transform().parent(), nullptr);
    EXPECT_TRUE(platform::positions_equal(p.player->transform().position(), car.door_point->position()));
    EXPECT_FALSE(car.script->check_player);
    EXPECT_TRUE(car.script->isbrake);
    EXPECT_TRUE(platform::rotations_equal(car.door->transform().local_rotation(), platform::k_identity));
    EXPECT_FALSE(Player_Tps_Controller::not_allowed_to_walk);
    EXPECT_FALSE(Player_Tps_Controller::switch_camera_towards_car);
    EXPECT_FALSE(animator().get_bool("exit_car"));
    EXPECT_TRUE(p.player->get_component<ThirdPersonUserControl>()->enabled());
    EXPECT_FALSE(controller().rb->is_kinematic());
    EXPECT_TRUE(controller().obstacle_player->enabled());
    EXPECT_TRUE(shown(controller().player_control_ui));
    EXPECT_FALSE(shown(controller().drive_car_ui));
    EXPECT_TRUE(shown(controller().near_bullet_sound));
    const Quat r = p.player->transform().rotation();
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.z, 0.0f);

    // And walks away.
    hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
    world_.step(60);
    lift_stick("MoveStick");
    EXPECT_GT(platform::distance(p.player->transform().position(), car.door_point->position()), 0.5f);
}

// Hundreds of metres out, a seated body's world position reads back off the point it was put on by
// more than the equality allows; the seating, the carjack and the way out must still end.
TEST_F(CarEntryTest, FarFromTheOriginTheWayInAndOutStillEnd) {
    TestCar car = make_car(Vec3(420.0f, 0.0f, -380.0f), 51.2f, "Enemy_Gangster");
    stand_at_door(car);
    enter(car);
    EXPECT_EQ(car.driver->transform().parent(), nullptr);
    EXPECT_EQ(car.driver->get_component<ai::EnemySubscribe>()->types_of_ai, ai::AI_Types::Gangster_AI);
    controller().Exit_car();
    ASSERT_TRUE(step_until([this] { return !controller().Drive; }, 600))
        << "getting out never ended: get_out_of_car " << controller().get_out_of_car;
    EXPECT_TRUE(platform::rotations_equal(car.door->transform().local_rotation(), platform::k_identity));
    EXPECT_LT(platform::distance(p.player->transform().position(), car.door_point->position()), 1e-3f);
}

TEST_F(CarEntryTest, TheDoorPointIsReachedWithinHalfAMetreAndTheTurnThereEndsTwoWays) {
    struct Case {
        const char* name;
        float offset;         // m from the door point, along the car's side
        float yaw;            // degrees off the door point's facing
        int arrival_frames;   // frames after the press until committed; 0: not on the first
        bool turned_exactly;  // ends facing the door point exactly
    };
    const Case cases[] = {
        {"0.4 m away, already facing: arrives at once", 0.4f, 0.0f, 1, true},
        {"0.6 m away: still walking", 0.6f, 0.0f, 0, true},
        {"a hair off the facing counts as facing, and is left as it is", 0.0f, 0.05f, 1, false},
        {"a quarter turn: 550 degrees a second, landing exactly", 0.0f, 90.0f, 10, true},
    };
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCar car = make_car(Vec3(x, 0.0f, 10.0f), 0.0f, "");
        x += 10.0f;
        const Vec3 at = car.door_point->position() + Vec3(0.0f, 0.0f, -c.offset);
        p.player->transform().set_position_and_rotation(
            at, car.door_point->rotation() * platform::quat_from_euler(0.0f, c.yaw, 0.0f));
        world_.step();
        controller().on_trigger_enter(*car.volume());
        controller().drive_car();
        int frames = 0;
        while (!Player_Tps_Controller::not_allowed_to_walk && frames < (c.arrival_frames == 0 ? 1 : 12)) {
            world_.step();
            ++frames;
        }
        if (c.arrival_frames == 0) {
            EXPECT_FALSE(Player_Tps_Controller::not_allowed_to_walk);
            EXPECT_EQ(p.player->transform().parent(), nullptr) << "joined the seat while still walking";
        } else {
            EXPECT_EQ(frames, c.arrival_frames);
            EXPECT_EQ(p.player->transform().parent(), &car.seat->transform());
            const float off = platform::angle_between(p.player->transform().local_rotation(),
                                                      car.door_point->local_rotation());
            if (c.turned_exactly) {
                EXPECT_EQ(off, 0.0f);
            } else {
                EXPECT_NEAR(off, c.yaw, 0.01f);
            }
        }
        controller().open_door_only_when_there_is_Car();
        world_.step();
    }
}

TEST_F(CarEntryTest, TheDoorOpensToFortyFiveDegreesBeforeAnyoneMovesAndShutsToIdentity) {
    TestCar car = make_car(Vec3(0.0f, 0.0f, 10.0f), 0.0f);
    stand_at_door(car);
    controller().on_trigger_enter(*car.volume());
    controller().drive_car();
    world_.step();
    ASSERT_TRUE(Player_Tps_Controller::not_allowed_to_walk);
    controller().door_open_event();
    const Vec3 player_at = p.player->transform().position();
    const Vec3 driver_at = car.driver->transform().position();
    // 300 degrees a second: 5 a frame, open after 9 frames; nobody moves until it is.
    for (int frame = 1; frame <= 9; ++frame) {
        world_.step();
        const float yaw = yaw_of(car.door->transform().local_rotation());
        EXPECT_NEAR(yaw, std::min(45.0f, 5.0f * static_cast<float>(frame)), 1e-3f) << frame;
        EXPECT_TRUE(platform::positions_equal(p.player->transform().position(), player_at)) << frame;
        EXPECT_TRUE(platform::positions_equal(car.driver->transform().position(), driver_at)) << frame;
    }
    EXPECT_TRUE(platform::rotations_equal(car.door->transform().local_rotation(),
                                          platform::quat_from_euler(0.0f, 45.0f, 0.0f)));
    world_.step();
    EXPECT_FALSE(platform::positions_equal(p.player->transform().position(), player_at));
    EXPECT_FALSE(platform::positions_equal(car.driver->transform().position(), driver_at));
    EXPECT_TRUE(car.driver->get_component<platform::Animator>()->get_bool("out_car"));

    ASSERT_TRUE(step_until([] { return Player_Tps_Controller::switch_camera_towards_car; }));
    EXPECT_EQ(car.door->transform().local_rotation(), platform::k_identity);
}

TEST_F(CarEntryTest, TheThrownOutDriverBecomesWhatItsTagSays) {
    struct Case {
        const char* tag;  // "" : a car with no driver
        ai::AI_Types kind;
        ai::AI_Behaviour_Actions action;
    };
    using A = ai::AI_Behaviour_Actions;
    using K = ai::AI_Types;
    const Case cases[] = {
        {"Enemy_Police", K::Police_AI, A::Melee_Fight_and_shooting},
        {"Enemy_Gangster", K::Gangster_AI, A::Melee_Fight_and_shooting},
        {"Enemy_Army", K::Army_AI, A::Melee_Fight_and_shooting},
        {"Enemy_Thug", K::Sit_in_car, A::Sit_Car},  // outside the table: kind and state kept
        {"", K::Sit_in_car, A::Sit_Car},
    };
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TestCar car = make_car(Vec3(x, 0.0f, 10.0f), 0.0f, c.tag);
        x += 10.0f;
        stand_at_door(car);
        enter(car);
        if (car.driver) {
            const auto* brain = car.driver->get_component<ai::EnemySubscribe>();
            EXPECT_EQ(brain->types_of_ai, c.kind);
            EXPECT_EQ(brain->ai_behaviour_action, c.action);
            EXPECT_EQ(car.driver->transform().parent(), nullptr);
            EXPECT_TRUE(car.driver->get_component<platform::NavMeshAgent>()->enabled());
            EXPECT_TRUE(car.driver->get_component<ai::RagdollHelper>()->ragdolled());
        }
        EXPECT_TRUE(car.script->check_player);
        controller().Exit_car();
        ASSERT_TRUE(step_until([this] { return !controller().Drive; }));
    }
}

// The car is wrecked (its body, the door's holder, switched off) during the entry: the player gets control
// back, with nothing of the entry left armed, and nothing reads the door point the abort cleared.
TEST_F(CarEntryTest, ACarRecycledDuringTheEntryHandsThePlayerBackCleanly) {
    struct Case {
        const char* name;
        bool at_seat_step;  // recycled after the door opened, while sliding in; else at the door point
    };
    for (const Case& c : {Case{"at the door point", false}, Case{"sliding into the seat", true}}) {
        SCOPED_TRACE(c.name);
        TestCar car = make_car(Vec3(c.at_seat_step ? 10.0f : -10.0f, 0.0f, 10.0f), 0.0f);
        stand_at_door(car);
        controller().on_trigger_enter(*car.volume());
        if (c.at_seat_step) {
            controller().drive_car();
            ASSERT_TRUE(step_until([this] { return controller().car_door_open_smoothness; }));
        } else {
            // Facing the door already: the frame that finds the car gone must not go on to commit to
            // the entry (nor read the door point it has just cleared).
            controller().drive_car();
        }
        car.body->set_active(false);
        ASSERT_TRUE(step_until([this] { return !controller().Drive; }, 300));

        EXPECT_EQ(controller().target.get(), nullptr);
        EXPECT_FALSE(controller().go_towards_car_door);
        EXPECT_FALSE(controller().car_door_open_smoothness);
        EXPECT_FALSE(controller().car_door_close_smoothness);
        EXPECT_FALSE(Player_Tps_Controller::not_allowed_to_walk);
        EXPECT_FALSE(animator().get_bool("drive_car"));
        EXPECT_EQ(p.player->transform().parent(), nullptr);
        EXPECT_EQ(p.free_look->m_UpdateType, AbstractTargetFollower::FixedUpdate);
        EXPECT_TRUE(p.player->get_component<ThirdPersonUserControl>()->enabled());
        EXPECT_FALSE(controller().agent->enabled());
        // The clip's later events find no sequence to arm.
        controller().door_open_event();
        controller().door_roll_event();
        EXPECT_FALSE(controller().car_door_open_smoothness);
        EXPECT_FALSE(controller().car_door_close_smoothness);
        // The move stick works again.
        const Vec3 before = p.player->transform().position();
        hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
        world_.step(30);
        lift_stick("MoveStick");
        EXPECT_GT(platform::distance(p.player->transform().position(), before), 0.3f);
        world_.step(30);
    }
}

// Inside the car sequence, other cars' entry volumes change nothing; outside it a parked car nested
// under scenery is still found as the car.
TEST_F(CarEntryTest, OtherCarsVolumesLeaveTheSequencesCarAlone) {
    TestCar taken = make_car(Vec3(0.0f, 0.0f, 10.0f), 0.0f, "");
    TestCar passed = make_car(Vec3(8.0f, 0.0f, 10.0f), 0.0f, "");
    struct Case {
        const char* name;
        bool driving;  // else walking to the door
        bool leaving;  // the passed car's volume left, else entered
    };
    const Case cases[] = {
        {"walking to the door, another car's volume entered", false, false},
        {"walking to the door, another car's volume left", false, true},
        {"driving, another car's volume entered", true, false},
        {"driving, another car's volume left", true, true},
    };
    p.player->transform().set_position(Vec3(-6.0f, 0.0f, 0.0f));
    world_.step();
    controller().on_trigger_enter(*taken.volume());
    controller().drive_car();
    world_.step(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.driving && !Player_Tps_Controller::switch_camera_towards_car)
            ASSERT_TRUE(step_until([] { return Player_Tps_Controller::switch_camera_towards_car; }, 900));
        if (c.leaving) {
            controller().on_trigger_exit(*passed.volume());
        } else {
            controller().on_trigger_enter(*passed.volume());
        }
        EXPECT_EQ(controller().car_ai_get_components.get(), taken.script);
        EXPECT_FALSE(shown(controller().car_drive_btn));
        EXPECT_FALSE(passed.script->check_player);
    }
    // The way out still leads to the taken car's door and brakes the taken car.
    controller().Exit_car();
    EXPECT_EQ(controller().target.get(), taken.door_point);
    ASSERT_TRUE(step_until([this] { return !controller().Drive; }));
    EXPECT_TRUE(taken.script->isbrake);
    EXPECT_FALSE(passed.script->isbrake);

    // On foot, leaving a parked car whose root is a scenery object finds the car, not the root.
    platform::GameObject& scenery = world_.create("ParkedCars");
    TestCar parked = make_car(Vec3(-8.0f, 0.0f, 20.0f), 0.0f, "", &scenery.transform());
    controller().on_trigger_enter(*parked.volume());
    EXPECT_TRUE(shown(controller().car_drive_btn));
    controller().on_trigger_exit(*parked.volume());
    EXPECT_FALSE(shown(controller().car_drive_btn));
    EXPECT_EQ(controller().car_ai_get_components.get(), parked.script);
}

TEST_F(CarEntryTest, ABlastWhileSeatedPutsThePlayerOnFootAtOnceWithNoExitClip) {
    TestCar car = make_car(Vec3(0.0f, 0.0f, 10.0f), 0.0f, "");
    stand_at_door(car);
    enter(car);
    world_.step(30);
    p.camera->transform().parent()->set_local_position(controller().first_pos + Vec3(0.0f, 0.4f, 0.0f));
    car.door->transform().set_local_rotation(platform::quat_from_euler(0.0f, 20.0f, 0.0f));

    controller().player_things_recover_after_blast();
    EXPECT_FALSE(controller().Drive);
    EXPECT_FALSE(animator().get_bool("exit_car"));
    EXPECT_FALSE(animator().get_bool("drive_car"));
    EXPECT_FALSE(Player_Tps_Controller::not_allowed_to_walk);
    EXPECT_FALSE(Player_Tps_Controller::switch_camera_towards_car);
    EXPECT_FALSE(shown(controller().car_exit_btn));
    EXPECT_TRUE(shown(controller().near_bullet_sound));
    EXPECT_TRUE(
        platform::positions_equal(p.camera->transform().parent()->local_position(), controller().first_pos));
    EXPECT_EQ(p.free_look->m_Target.get(), &p.player->transform());
    EXPECT_EQ(p.free_look->m_UpdateType, AbstractTargetFollower::FixedUpdate);
    EXPECT_TRUE(p.player->get_component<ThirdPersonCharacter>()->enabled());
    EXPECT_FLOAT_EQ(p.player->transform().rotation().x, 0.0f);
    EXPECT_FLOAT_EQ(p.player->transform().rotation().z, 0.0f);

    // The car's own routine throws the body and lets go of it; the get-up brings the on-foot controls.
    auto* ragdoll = p.player->get_component<ai::RagdollHelper>();
    ragdoll->set_ragdolled(true);
    p.player->transform().set_parent(nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        world_.step();
        EXPECT_FALSE(animator().current_state(0).is_name("Exit_Car_Sit")) << frame;
    }
    EXPECT_TRUE(platform::rotations_equal(car.door->transform().local_rotation(),
                                          platform::quat_from_euler(0.0f, 20.0f, 0.0f)))
        << "the door is left as it was";
    EXPECT_TRUE(shown(controller().drive_car_ui));
    ragdoll->player_retrive();
    world_.run_for(1.0f);
    EXPECT_FALSE(shown(controller().drive_car_ui));
    EXPECT_TRUE(shown(controller().player_control_ui));
    // Nothing of the sequence is armed for the next car.
    EXPECT_FALSE(controller().car_door_close_smoothness);
    EXPECT_FALSE(controller().get_out_of_car);
}

// Aiming sets the rig's smoothing to 0 and the release that restores it does not run while driving;
// the chase view must still give a place.
TEST_F(CarEntryTest, TheChaseViewAfterAimingStaysFinite) {
    TestCar car = make_car(Vec3(0.0f, 0.0f, 10.0f), 0.0f, "");
    stand_at_door(car);
    p.free_look->smooth = 0.0f;
    enter(car);
    world_.step(10);
    const Vec3 rig = p.rig->transform().position();
    EXPECT_TRUE(std::isfinite(rig.x) && std::isfinite(rig.y) && std::isfinite(rig.z));
    // Behind the car and above it.
    EXPECT_LT(rig.z, car.root->transform().position().z);
    EXPECT_GT(rig.y, 0.5f);
}

}  // namespace
}  // namespace player_test
