// The controller's per-frame loop: the release clean-up, the action stick under Drive, stamina (and its
// panel over the HUD), cancelling a walk to a car, and the one-instance rule.

#include <algorithm>
#include <vector>

#include "missions/tutorial_ingame.h"
#include "platform/core/engine.h"
#include "platform/math/vector.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "player/free_look_cam.h"
#include "player/touch_joystick_optimise.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::Vec3;

// SetUp spawns the player but runs no frame, so the first world_.step() in a test is also the
// controller's first frame, with its start-up release clean-up still pending. Tests about anything
// else step once before they set up their own state.
class PlayerLoopTest : public PlayerTest {
protected:
    void SetUp() override { p = spawn_on_ground(); }
    Player_Tps_Controller& controller() { return *p.controller; }
    platform::Animator& animator() { return *p.player->get_component<platform::Animator>(); }
    platform::Transform& pivot() { return controller().camera_pivot->transform(); }
    player::SpawnedPlayer p;
};

// The controller starts with action_joystick_pressed already true, so the first frame runs the
// clean-up although no stick has been touched.
TEST_F(PlayerLoopTest, FirstFrameRunsOneReleaseCleanUpThatEndsAtOnce) {
    // Leave every aiming and melee bool set, as a scene might start them.
    for (const char* name : {"Melee_Combo1", "Melee_Combo2", "Melee_Combo3", "Melee_Combo4", "Melee_attack"})
        animator().set_bool(name, true);
    // The clean-up writes camera_smooth_follow_when_not_shooting back into the rig's smooth, so
    // both must read 0.7 after the step.
    p.free_look->smooth = 0.7f;
    EXPECT_TRUE(controller().action_joystick_pressed);
    world_.step();
    for (const char* name : {"Melee_Combo1", "Melee_Combo2", "Melee_Combo3", "Melee_Combo4", "Melee_attack"})
        EXPECT_FALSE(animator().get_bool(name)) << name;
    // The rig's smoothing takes the value saved at start-up (the scene's 0.7).
    EXPECT_FLOAT_EQ(p.free_look->smooth, 0.7f);
    EXPECT_FLOAT_EQ(controller().camera_smooth_follow_when_not_shooting, 0.7f);
    // The pivot is already at rest, so the flag clears in that same frame.
    EXPECT_FALSE(controller().action_joystick_pressed);
}

TEST_F(PlayerLoopTest, ReleaseCleanUpRepeatsUntilThePivotIsBack) {
    world_.step();
    // Read after the first frame, when the start-up clean-up is done and the pivot sits at its
    // rest position.
    const Vec3 rest = controller().first_pos;
    // Moving the pivot half a metre up and raising the flag by hand gives the state of a just
    // released action stick, without playing an aim first.
    pivot().set_local_position(rest + Vec3(0.0f, 0.5f, 0.0f));
    controller().action_joystick_pressed = true;
    int frames = 0;
    float previous_gap = 0.5f;
    // The limit of 1000 only ends the loop when the flag never clears; the upper bound on frames
    // below then reports the failure.
    while (controller().action_joystick_pressed && frames < 1000) {
        // Set again before each step, so finding it false afterwards proves that the clean-up ran
        // in this very frame and not just in the first one.
        animator().set_bool("Melee_attack", true);
        world_.step();
        ++frames;
        // The expected gaps run 0.5, 0.45, 0.405 and so on. Each one is compared with the measured
        // gap before it, so rounding does not pile up over a hundred frames.
        const float gap = platform::distance(pivot().local_position(), rest);
        // A tenth of the remaining distance per frame.
        EXPECT_NEAR(gap, previous_gap * 0.9f, 1e-5f);
        previous_gap = gap;
        // Each repeat runs the whole clean-up again.
        EXPECT_FALSE(animator().get_bool("Melee_attack"));
    }
    // The lower bound rules out a snap back to rest, the upper one a flag that stays up long after
    // the pivot has arrived.
    EXPECT_GT(frames, 100);  // 0.9^n * 0.5 < 1e-5 needs about 103 frames
    EXPECT_LT(frames, 120);
    EXPECT_TRUE(platform::positions_equal(pivot().local_position(), rest));
}

// The stick is held through both halves of the test, so Drive is the only thing that changes
// between the frames that ignore it and the frame that starts a melee attack.
TEST_F(PlayerLoopTest, ActionStickDoesNothingWhileDriving) {
    world_.step();
    controller().Drive = true;
    const float fov = controller().main_cam->field_of_view;
    // With no value given the finger rests at the stick's centre: the touch alone counts as
    // pressing the action stick, no deflection is needed.
    hold_stick("RotateStick");
    world_.step(5);
    EXPECT_TRUE(Touch_joystick_optimise::action_joystick_touch);
    // The first step left this flag false, so it shows whether any of the five driving frames
    // reacted to the held stick.
    EXPECT_FALSE(controller().action_joystick_pressed);
    EXPECT_FALSE(controller().melee_attack);
    EXPECT_FALSE(animator().get_bool("Melee_attack"));
    EXPECT_FALSE(animator().get_bool("Melee_Combo1"));
    // Only the running step touched the view (it eases back to the normal 65).
    EXPECT_LE(std::abs(controller().main_cam->field_of_view - 65.0f), std::abs(fov - 65.0f) + 1e-4f);

    controller().Drive = false;
    world_.step();
    EXPECT_TRUE(controller().action_joystick_pressed);
    EXPECT_TRUE(controller().melee_attack);
    EXPECT_TRUE(animator().get_bool("Melee_Combo1"));
}

TEST_F(PlayerLoopTest, StaminaRunsOutWhileRunHeld) {
    world_.step();
    // Less than the 0.07 that one running frame costs, so a single frame with Run held takes it
    // below zero.
    controller().player_stamina = 0.05f;
    world_.input().press("Run");
    world_.step();
    // Spent 0.07 (leaving -0.02), did not run, and regained the 0.01 of a frame without running.
    EXPECT_FLOAT_EQ(controller().player_stamina, 0.05f - 0.07f + 0.01f);
    EXPECT_FALSE(Player_Tps_Controller::run_player);
    EXPECT_FALSE(controller().Stamina_Reward_Panel->active_self());
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);

    // This frame starts from the -0.01 left by the one before. The run-out frame itself does not
    // open the panel; it opens on the next frame that finds Run still held and no stamina left.
    world_.step();
    EXPECT_TRUE(controller().Stamina_Reward_Panel->active_self());
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.0f);
    EXPECT_FALSE(Player_Tps_Controller::run_player);

    // The panel's cross plays on with twice a seventh of the maximum (100 / 7 = 14, twice).
    platform::Transform* cross = controller().Stamina_Reward_Panel->transform().find("Cross");
    ASSERT_NE(cross, nullptr);
    auto* button = cross->game_object().get_component<platform::Button>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    // Exactly 28: the small deficit is not carried into the refill, which would otherwise give
    // 27.99.
    EXPECT_FLOAT_EQ(controller().player_stamina, 28.0f);
    EXPECT_FALSE(controller().Stamina_Reward_Panel->active_self());
}

// The panel stops the game, so it must sit over every other element it overlaps, on any canvas (the
// crosshair in the middle of the screen above all), and a touch on it must reach the panel, not the HUD
// or a stick beneath.
TEST_F(PlayerLoopTest, StaminaPanelCoversTheHudAndTakesTheTouches) {
    world_.step();
    // Opens the panel directly, so the test does not depend on how stamina is spent. The step that
    // follows lets the UI take in the change before it is collected.
    controller().no_stamina();
    world_.step();
    const std::vector<platform::UiNode>& nodes = ui_->collect();
    const platform::Transform& panel = controller().Stamina_Reward_Panel->transform();
    // The nodes come in drawing order, so whatever stands after the panel in this list is drawn
    // over it. The panel is found by the address of its transform, not by name.
    const auto at = std::find_if(nodes.begin(), nodes.end(),
                                 [&](const platform::UiNode& n) { return &n.object->transform() == &panel; });
    ASSERT_NE(at, nodes.end());
    const platform::ScreenRect covered = at->rect;
    // The comparisons are strict, so rectangles that merely share an edge do not count: one ending
    // at x = 100 and one starting at x = 100 pass. Elements without area are ignored.
    auto overlaps = [&](const platform::ScreenRect& r) {
        return r.width > 0.0f && r.height > 0.0f && r.x < covered.x + covered.width &&
               covered.x < r.x + r.width && r.y < covered.y + covered.height && covered.y < r.y + r.height;
    };
    // Only later nodes can cover the panel. Its own children, such as the cross, come later too
    // and are meant to be there, so they are skipped.
    for (auto later = at + 1; later != nodes.end(); ++later) {
        if (later->object->transform().is_child_of(panel)) continue;
        EXPECT_FALSE(overlaps(later->rect)) << later->object->name() << " draws over the panel";
    }
    const platform::GameObject* crosshair = p.hud->transform().find("CrosshairUI")
                                                ? &p.hud->transform().find("CrosshairUI")->game_object()
                                                : nullptr;
    ASSERT_NE(crosshair, nullptr);
    // Drawing order and touch order are checked separately: the middle of the panel and the middle
    // of the crosshair must both hit something belonging to the panel.
    for (const platform::Vec2 point : {covered.center(), platform::screen_rect_of(*crosshair).center()}) {
        const platform::GameObject* hit = ui_->hit_test(point);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->transform().is_child_of(panel)) << hit->name() << " takes a touch on the panel";
    }
}

TEST_F(PlayerLoopTest, RunningSpendsAndWidensTheView) {
    world_.step();
    const float before = controller().player_stamina;
    world_.input().press("Run");
    world_.step(10);
    EXPECT_TRUE(Player_Tps_Controller::run_player);
    EXPECT_FLOAT_EQ(p.player->get_component<ThirdPersonCharacter>()->m_MoveSpeedMultiplier, 1.3f);
    // Ten frames cost 10 * 0.07 = 0.7, with nothing regained while running. The tolerance allows
    // for the rounding of ten separate subtractions.
    EXPECT_NEAR(controller().player_stamina, before - 10 * 0.07f, 1e-4f);
    // The view widens over several frames, so after ten it must have left 65 but may be anywhere
    // up to the limit of 72.
    EXPECT_GT(controller().main_cam->field_of_view, 65.0f);
    EXPECT_LE(controller().main_cam->field_of_view, 72.0f);

    world_.input().release("Run");
    world_.step();
    EXPECT_FALSE(Player_Tps_Controller::run_player);
    EXPECT_FLOAT_EQ(p.player->get_component<ThirdPersonCharacter>()->m_MoveSpeedMultiplier, 1.0f);
}

// Drive is true in both cases. What tells them apart is go_towards_car_door (still walking)
// against not_allowed_to_walk (already committed), and only the first may be cancelled by a touch
// on the move stick.
TEST_F(PlayerLoopTest, MoveStickCancelsAWalkToACarOnlyBeforeTheDoor) {
    struct Case {
        const char* name;
        bool at_door;  // arrived: committed to the entry, no longer walking
        bool drive_after;
    };
    const Case cases[] = {
        {"walking to the door: cancelled", false, false},
        {"committed at the door: kept", true, true},
    };
    world_.step();
    platform::GameObject& door = world_.create("DoorPoint");
    door.transform().set_position(Vec3(0.0f, 0.0f, 5.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller().Drive = true;
        controller().go_towards_car_door = !c.at_door;
        controller().target = &door.transform();
        Player_Tps_Controller::not_allowed_to_walk = c.at_door;
        p.free_look->m_UpdateType = AbstractTargetFollower::LateUpdate;
        // Puts the character in the state of a car entry: its ThirdPersonCharacter off and its
        // body kinematic. A cancel has to undo both, while a committed entry must keep them.
        controller().character_components(false);
        hold_stick("MoveStick");
        world_.step();
        EXPECT_TRUE(Touch_joystick_optimise::move_joystick_touch);
        // Lifted before the checks so that the next case starts without a finger on the stick.
        lift_stick("MoveStick");
        EXPECT_EQ(controller().Drive, c.drive_after);
        EXPECT_FALSE(controller().go_towards_car_door);
        EXPECT_EQ(controller().target.get() != nullptr, c.drive_after);
        // LateUpdate is 1, so a kept entry leaves the camera's setting alone and a cancelled one
        // puts it back to 0.
        EXPECT_EQ(p.free_look->m_UpdateType, c.drive_after ? 1 : 0);
        EXPECT_EQ(p.player->get_component<ThirdPersonCharacter>()->enabled(), !c.drive_after);
        EXPECT_EQ(controller().rb->is_kinematic(), c.drive_after);
        EXPECT_FALSE(controller().agent->enabled());
    }
}

TEST_F(PlayerLoopTest, SecondControllerDoesNotReplaceTheFirst) {
    world_.step();
    ASSERT_EQ(Player_Tps_Controller::tps_controller.get(), p.controller);
    Player_Tps_Controller::run_player = true;  // a flag in use must survive a later instance
    platform::GameObject& other = world_.create("Other");
    // The second controller gets a whole frame to wake and register itself, and the shared pointer
    // must still name the first one afterwards.
    auto& second = other.add_component<Player_Tps_Controller>();
    world_.step();
    EXPECT_EQ(Player_Tps_Controller::tps_controller.get(), p.controller);
    EXPECT_NE(Player_Tps_Controller::tps_controller.get(), &second);
}

// pause_once records that the freeze has been applied. The first frame without pause uses it to
// restore the animator and the body, then clears it.
TEST_F(PlayerLoopTest, PauseFreezesTheBodyAndTheFirstFreeFrameRestoresIt) {
    world_.step();
    Pause_functionality::pause = true;
    world_.step();
    EXPECT_FALSE(animator().enabled());
    EXPECT_TRUE(controller().rb->is_kinematic());
    EXPECT_TRUE(controller().pause_once);
    Pause_functionality::pause = false;
    world_.step();
    EXPECT_TRUE(animator().enabled());
    EXPECT_FALSE(controller().rb->is_kinematic());
    EXPECT_FALSE(controller().pause_once);
}

TEST_F(PlayerLoopTest, TutorialHooksHideTheirGuideAndScheduleTheNextStep) {
    platform::GameObject& tutorial_object = world_.create("Tutorial");
    auto& tutorial = tutorial_object.add_component<Tutorial_ingame>();
    platform::GameObject& move_guide = world_.create("move_joystick_guide");
    platform::GameObject& run_guide = world_.create("run_joystick_guide");
    controller().move_joystick_guide = &move_guide;
    controller().run_joystick_guide = &run_guide;
    world_.step();
    ASSERT_TRUE(Tutorial_ingame::tutorial_mode);
    // Drops the calls the tutorial scheduled for itself when it started, so the counts below hold
    // only those made by the controller's hooks.
    tutorial.cancel_invoke();
    hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
    world_.step();
    EXPECT_FALSE(move_guide.active_self());
    EXPECT_TRUE(run_guide.active_self());
    EXPECT_EQ(tutorial.pending_invoke_count("game_start_delay_panel"), 1);
    world_.input().press("Run");
    world_.step(3);
    EXPECT_FALSE(run_guide.active_self());
    // One call from the move hook and one from the run hook. Scheduling in each of the three
    // frames with Run held would give 1 + 3 = 4.
    EXPECT_EQ(tutorial.pending_invoke_count("game_start_delay_panel"), 2);  // once per hook, not per frame
    lift_stick("MoveStick");
}

}  // namespace
}  // namespace player_test
