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

}  // namespace
}  // namespace player_test
