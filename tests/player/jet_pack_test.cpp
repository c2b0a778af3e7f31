// The jet pack: its two buttons switch flight, the pack, its four flames and gravity; flying carries
// the player up towards the crosshair, costs more while boosting, and the drive button lands it.

#include "platform/math/vector.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "player/third_person_character.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

class JetPackTest : public PlayerTest {
protected:
    void SetUp() override {
        p = spawn_on_ground();
        world_.step(10);
    }
    Player_Tps_Controller& controller() { return *p.controller; }
    platform::Animator& animator() { return *p.player->get_component<platform::Animator>(); }
    // Everything the buttons switch, with whether flight shows it.
    std::vector<std::pair<const char*, platform::GameObject*>> shown_in_flight() {
        Player_Tps_Controller& c = controller();
        return {{"flyoff_btn", c.flyoff_btn.get()},
                {"jet_pack", c.jet_pack.get()},
                {"fly_particle_lefthand", c.fly_particle_lefthand.get()},
                {"fly_particle_righthand", c.fly_particle_righthand.get()},
                {"fly_particle_leftfoot", c.fly_particle_leftfoot.get()},
                {"fly_particle_rightfoot", c.fly_particle_rightfoot.get()}};
    }
    void click(platform::GameObject* button_object) {
        ASSERT_NE(button_object, nullptr);
        auto* button = button_object->get_component<platform::Button>();
        ASSERT_NE(button, nullptr) << button_object->name();
        button->click();
    }
    player::SpawnedPlayer p;
};

TEST_F(JetPackTest, TheTwoButtonsSwitchFlightWithItsPackFlamesAndGravity) {
    for (auto [name, object] : shown_in_flight()) {
        ASSERT_NE(object, nullptr) << name << " is not wired";
        EXPECT_FALSE(object->active_self()) << name << " shows on foot";
    }
    ASSERT_NE(controller().flyon_btn.get(), nullptr);
    EXPECT_TRUE(controller().flyon_btn->active_in_hierarchy());
    // The flames ride on the hands and feet.
    EXPECT_TRUE(controller().fly_particle_lefthand->transform().is_child_of(*controller().Left_hand));
    EXPECT_TRUE(controller().fly_particle_rightfoot->transform().is_child_of(*controller().Right_foot));

    click(controller().flyon_btn.get());
    EXPECT_TRUE(Player_Tps_Controller::isflying);
    EXPECT_TRUE(animator().get_bool("Fly"));
    EXPECT_FALSE(controller().rb->use_gravity());
    EXPECT_FALSE(controller().flyon_btn->active_self());
    for (auto [name, object] : shown_in_flight())
        EXPECT_TRUE(object->active_in_hierarchy()) << name;

    click(controller().flyoff_btn.get());
    EXPECT_FALSE(Player_Tps_Controller::isflying);
    EXPECT_FALSE(animator().get_bool("Fly"));
    EXPECT_TRUE(controller().rb->use_gravity());
    EXPECT_TRUE(controller().flyon_btn->active_self());
    for (auto [name, object] : shown_in_flight())
        EXPECT_FALSE(object->active_self()) << name;
}

TEST_F(JetPackTest, FlightClimbsTowardsARaisedCrosshairAndBoostingCostsPointElevenAFrame) {
    controller().fly_click();
    // Look up: the crosshair sits in front of the camera, so it rises with the view.
    p.free_look->m_TiltAngle = -40.0f;
    hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
    world_.step(60);
    const float height_after_a_second = p.player->transform().position().y;
    EXPECT_GT(height_after_a_second, 1.0f);
    EXPECT_GT(p.player->transform().position().z, 1.0f);

    const float stamina = controller().player_stamina;
    world_.input().press("Run");
    world_.step(30);
    EXPECT_NEAR(controller().player_stamina, stamina - 30 * 0.11f, 1e-3f);
    // The boost flies faster than the 10 m/s cruise: 24 m/s at full stick.
    EXPECT_GT(p.player->transform().position().y - height_after_a_second, 1.0f);
    world_.input().release("Run");
    lift_stick("MoveStick");

    // Hovering: no fall while the pack is on (once the let-go stick has settled).
    world_.step(30);
    const float hover = p.player->transform().position().y;
    world_.step(60);
    EXPECT_NEAR(p.player->transform().position().y, hover, 0.05f);

    // Switched off in the air, the player falls back and lands on its feet.
    controller().fly_off();
    world_.step(240);
    EXPECT_NEAR(p.player->transform().position().y, 0.0f, 0.1f);
    EXPECT_TRUE(p.player->get_component<ThirdPersonCharacter>()->m_IsGrounded);
}

TEST_F(JetPackTest, TheDriveButtonLandsTheJetPackAndFlightNeverStartsInTheCarSequence) {
    controller().fly_click();
    world_.step(5);
    // No entry volume remembered: the button only starts the sequence (the move stick ends it).
    controller().drive_car();
    EXPECT_FALSE(Player_Tps_Controller::isflying);
    EXPECT_FALSE(animator().get_bool("Fly"));
    EXPECT_TRUE(controller().rb->use_gravity());
    EXPECT_FALSE(controller().jet_pack->active_self());
    EXPECT_TRUE(controller().Drive);
    EXPECT_FALSE(controller().go_towards_car_door);

    controller().fly_click();
    EXPECT_FALSE(Player_Tps_Controller::isflying) << "flying from inside the car sequence";
    EXPECT_FALSE(controller().jet_pack->active_self());

    hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
    world_.step();
    lift_stick("MoveStick");
    EXPECT_FALSE(controller().Drive);
    controller().fly_click();
    EXPECT_TRUE(Player_Tps_Controller::isflying);
}

TEST_F(JetPackTest, InTheTutorialTheFlyButtonHandsOverToTheMoveStickGuide) {
    platform::GameObject& fly_guide = world_.create("fly_btn_guide");
    platform::GameObject& move_guide = world_.create("move_joystick_guide");
    move_guide.set_active(false);
    controller().fly_btn_guide = &fly_guide;
    controller().move_joystick_guide = &move_guide;
    Tutorial_ingame::tutorial_mode = true;
    controller().fly_click();
    EXPECT_FALSE(fly_guide.active_self());
    EXPECT_TRUE(move_guide.active_self());
}

}  // namespace
}  // namespace player_test
