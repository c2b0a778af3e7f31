// The small gunplay components: the market's weapon tab and the reload state behaviour on AI bodies.

#include "platform/animation/animation_system.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/button.h"
#include "player/gun_on.h"
#include "player/reloading_exit_behaviour.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using platform::GameObject;

// Builds the card layout that the weapon tab test works on; card() and button_of() must agree that
// the button sits on the last child.
class GunComponentsTest : public PlayerTest {
protected:
    // A market card whose last child carries its button.
    GameObject& card(const char* name) {
        GameObject& c = world_.create(name);
        world_.create("Title", &c.transform());
        // Created after Title so that it is the last child, which is where button_of() looks.
        world_.create("Buy", &c.transform()).add_component<platform::Button>();
        return c;
    }
    // Dereferences without a check, so pass only objects whose last child has a Button.
    platform::Button& button_of(GameObject& c) {
        return *c.transform().children().back()->game_object().get_component<platform::Button>();
    }
};

TEST_F(GunComponentsTest, AWeaponTabShowsItsCardAndMovesThePistolGuideOnInTheTutorial) {
    GameObject& own = card("PistolCard");
    GameObject& other = card("RifleCard");
    // The pressed tab's card starts hidden and the other one shown, so the first press has to flip
    // both.
    own.set_active(false);
    GameObject& tab = world_.create("Pistol");
    auto& tab_on = tab.add_component<gun_on>();
    tab_on.gun_detail = &own;
    tab_on.other_gun_details = {&other};
    GameObject& btn_guide = world_.create("pistol_btn_guidence");
    GameObject& buy_guide = world_.create("pistol_buy_guidence");
    GameObject& money_guide = world_.create("money_guidence");
    buy_guide.set_active(false);
    money_guide.set_active(false);
    tab_on.pistol_btn_guidence = &btn_guide;
    tab_on.pistol_buy_guidence = &buy_guide;
    tab_on.money_guidence = &money_guide;

    tab_on.press();
    EXPECT_TRUE(own.active_self());
    EXPECT_TRUE(button_of(own).is_interactable());
    EXPECT_FALSE(other.active_self());
    EXPECT_FALSE(button_of(other).is_interactable());
    EXPECT_TRUE(btn_guide.active_self()) << "outside the tutorial the guides stay";

    // Only this flag differs from the first press, so the guide swap below comes from the tutorial
    // branch.
    Tutorial_ingame::tutorial_mode = true;
    tab_on.press();
    EXPECT_FALSE(btn_guide.active_self());
    EXPECT_TRUE(buy_guide.active_self());
    EXPECT_TRUE(money_guide.active_self());
}

TEST_F(GunComponentsTest, AnAiCharacterStandsStillWhileItReloads) {
    // The Reload state names its behaviour only by k_name, so the registration comes before the
    // animator gets the controller.
    register_reloading_exit_behaviour();
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->name = "reload_test";
    controller->parameters = {{"Reloading", platform::AnimatorParameterType::boolean, {}}};
    platform::AnimatorLayerDef layer;
    layer.name = "Base";
    layer.states.resize(2);
    layer.states[0].name = "Idle";
    layer.states[0].clip.loop = true;
    layer.states[1].name = "Reload";
    layer.states[1].clip.length = 0.5f;
    layer.states[1].behaviours = {reloading_Exit_Behaviour::k_name};
    platform::AnimatorTransition in;
    in.from = 0;
    in.to = 1;
    // The 0 is the index of "Reloading" in the parameters list above.
    in.conditions = {{0, platform::ConditionMode::if_true}};
    platform::AnimatorTransition out;
    out.from = 1;
    out.to = 0;
    // With no condition on this transition, the state ends by time alone: 1.0 of a 0.5 s clip is
    // 0.5 s.
    out.has_exit_time = true;
    out.exit_time = 1.0f;
    layer.transitions = {in, out};
    controller->layers = {layer};

    GameObject& man = world_.create("Soldier");
    man.set_tag("Enemy");
    auto& agent = man.add_component<platform::NavMeshAgent>();
    // Differs from both speeds expected later, so the final 1.0 shows that leaving the reload sets
    // a speed of its own instead of restoring this one.
    agent.speed = 0.5f;
    auto& animator = man.add_component<platform::Animator>();
    animator.set_controller(controller);
    world_.step(2);
    animator.set_bool("Reloading", true);
    world_.step(2);
    ASSERT_EQ(animator.current_state().name, "Reload");
    EXPECT_FLOAT_EQ(agent.speed, 0.0f);
    // Cleared before the clip ends; left true, it would send Idle straight back into Reload.
    animator.set_bool("Reloading", false);
    // 0.6 s outlasts the 0.5 s clip, so the exit has happened by the checks.
    world_.run_for(0.6f);
    EXPECT_EQ(animator.current_state().name, "Idle");
    EXPECT_FLOAT_EQ(agent.speed, 1.0f);
}

}  // namespace
}  // namespace player_test
