// Health, the health offer, defeat under the lose panel, revival by advert or for money (also from a
// car seat), and the stamina offer, driven through the HUD's own buttons where a player would tap.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ai/ragdoll_helper.h"
#include "platform/core/engine.h"
#include "platform/math/vector.h"
#include "platform/services/services.h"
#include "platform/services/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "player/fire_at_player_test_hook.h"
#include "player/player_knock_down.h"
#include "player/third_person_user_control.h"
#include "player_fixture.h"
#include "save/enum_save_var.h"
#include "save/money.h"
#include "save/save_playerpref.h"
#include "traffic/main_car_ai_script.h"

namespace player_test {
namespace {

using platform::AdvertKind;
using platform::Vec3;

class DefeatTest : public PlayerTest {
protected:
    void SetUp() override {
        // No load ever fills by itself: a test says when a rewarded advert is there.
        platform::SimulatedAdSettings settings;
        settings.mode = platform::AdFillMode::off;
        auto network = std::make_unique<platform::SimulatedAdNetwork>(settings);
        ads_ = network.get();
        platform::set_ads(std::move(network));
        p = spawn_on_ground();
        world_.step();
    }
    void TearDown() override { platform::reset_services(); }

    Player_Tps_Controller& c() { return *p.controller; }
    platform::GameObject& hud_object(const char* path) {
        platform::Transform* t = p.hud->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->game_object();
    }
    // Taps a HUD button the way the UI model runs a tap (not interactable: nothing).
    void tap(const char* path) {
        auto* button = hud_object(path).get_component<platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->click();
    }
    void set_balance(std::int32_t value) { Save_Playerpref::Save_int(Enum_save_var::score, value); }
    std::int32_t stored_balance() { return Save_Playerpref::Get_Save_int(Enum_save_var::score); }
    void advert_ready() { ads_->set_loaded(AdvertKind::rewarded, true); }
    int calls(const std::string& call) {
        const auto& log = ads_->call_log();
        return static_cast<int>(std::count(log.begin(), log.end(), call));
    }
    bool lying() { return player::is_knocked_down(*p.player); }
    // The ragdoll has ended: the body is blending back into its get-up (0.55 s) or standing.
    bool getting_up() {
        const auto* ragdoll = p.player->get_component<ai::RagdollHelper>();
        return !lying() || (ragdoll && ragdoll->state == ai::RagdollState::blendToAnim);
    }
    bool shown(const platform::Ref<platform::GameObject>& panel) { return panel && panel->active_self(); }
    // Full health down to 0, then the health offer's cross: the player lies under the lose panel.
    void defeat() {
        c().player_health_functionality(static_cast<int>(c().player_health));
        ASSERT_TRUE(shown(c().Health_Reward_Panel));
        tap("Health_Reward_Panel/Cross");
        ASSERT_TRUE(shown(c().lose_panel));
    }

    platform::SimulatedAdNetwork* ads_ = nullptr;
    player::SpawnedPlayer p;
};

TEST_F(DefeatTest, DamageOpensTheHealthOfferWhenItLeavesZeroOrLess) {
    struct Case {
        int damage;
        float left;
        bool offer;
    };
    const Case cases[] = {{99, 1.0f, false}, {100, 0.0f, true}, {130, -30.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.damage);
        c().player_health = 100.0f;
        EXPECT_FLOAT_EQ(c().player_health_functionality(k.damage), k.left);
        EXPECT_FLOAT_EQ(c().player_health_bar->fill_amount, std::max(k.left, 0.0f) / 100.0f);
        EXPECT_EQ(shown(c().Health_Reward_Panel), k.offer);
        EXPECT_FLOAT_EQ(platform::time_scale(), k.offer ? 0.0f : 1.0f);
        // Stopping time leaves the physics step alone (never a step of 0).
        EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
        c().Health_Reward_Panel->set_active(false);
        platform::set_time_scale_with_physics_step(1.0f);
    }
}

TEST_F(DefeatTest, HitsKeepLoweringHealthButOnceDefeatedTheOfferStaysShut) {
    c().player_health_functionality(100);
    c().player_health_functionality(5);
    EXPECT_FLOAT_EQ(c().player_health, -5.0f);
    EXPECT_TRUE(shown(c().Health_Reward_Panel));
    tap("Health_Reward_Panel/Cross");
    ASSERT_TRUE(shown(c().lose_panel));
    // The world runs on under the lose panel and enemies may still hit.
    world_.step();
    c().player_health_functionality(10);
    EXPECT_FLOAT_EQ(c().player_health, -15.0f);
    EXPECT_FALSE(shown(c().Health_Reward_Panel));
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
}

TEST_F(DefeatTest, ContinueNeedsAnAdvertThenPlaysOnAtFullHealthOnItsFeet) {
    // Knocked down by the hit that took the last health.
    player::knock_down(c());
    c().player_health_functionality(100);
    ASSERT_TRUE(lying());

    tap("Health_Reward_Panel/Continue");
    EXPECT_TRUE(shown(c().Health_Reward_Panel)) << "no advert loaded: the offer stays";
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.0f);
    EXPECT_FLOAT_EQ(c().player_health, 0.0f);
    EXPECT_EQ(calls("rewarded.show"), 0);

    advert_ready();
    tap("Health_Reward_Panel/Continue");
    EXPECT_EQ(calls("rewarded.show"), 1);
    EXPECT_FALSE(shown(c().Health_Reward_Panel));
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
    // Granted at once, without waiting for the advert's earned event.
    EXPECT_FLOAT_EQ(c().player_health, 100.0f);
    EXPECT_FLOAT_EQ(c().player_health_bar->fill_amount, 1.0f);
    EXPECT_TRUE(getting_up()) << "a player at full health must not stay down, deaf to the sticks";
    EXPECT_FALSE(shown(c().lose_panel));
    world_.run_for(0.6f);
    EXPECT_FALSE(lying());
}

TEST_F(DefeatTest, GivingUpLiesThePlayerDownAndPricesTheBalanceLastRead) {
    set_balance(100);
    c().show_score_or_money();
    // Paid since the last read (say an advert's payout): the shown price still comes from 100.
    set_balance(300);
    defeat();
    EXPECT_FALSE(shown(c().Health_Reward_Panel));
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_EQ(c().Retrieve_money_deduction->text, "-33$");
    EXPECT_TRUE(lying());
    EXPECT_EQ(c().getting_score, 300);
    EXPECT_EQ(calls("interstitial.show"), 1);
    EXPECT_TRUE(c().retrieve_money_btn->is_interactable());

    // The player cannot walk while lying.
    const Vec3 before = p.player->transform().position();
    hold_stick("MoveStick", platform::Vec2(0.0f, 1.0f));
    world_.run_for(0.5f);
    lift_stick("MoveStick");
    const Vec3 after = p.player->transform().position();
    EXPECT_LT(platform::length(Vec3(after.x - before.x, 0.0f, after.z - before.z)), 0.05f);
}

TEST_F(DefeatTest, OnlyANegativeBalanceDisablesTheMoneyRevivalButton) {
    struct Case {
        std::int32_t balance;
        bool interactable;
    };
    const Case cases[] = {{100, true}, {0, true}, {-1, false}, {-300, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.balance);
        set_balance(k.balance);
        c().player_health = 100.0f;
        c().lose_panel->set_active(false);
        defeat();
        EXPECT_EQ(c().retrieve_money_btn->is_interactable(), k.interactable);
    }
}

TEST_F(DefeatTest, PayingAThirdRevivesAtTheStartTwoSecondsLater) {
    struct Case {
        std::int32_t balance;
        std::int32_t left;
    };
    // 0 revives for free; 1 keeps its dollar (a third of 1 is 0).
    const Case cases[] = {{100, 67}, {1, 1}, {0, 0}, {2147483647, 1431655765}};
    const Vec3 home = c().player_default_home_pos;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.balance);
        c().player_health = 100.0f;
        set_balance(k.balance);
        p.player->transform().set_position(home + Vec3(6.0f, 0.0f, 4.0f));
        world_.step();
        defeat();
        // Tapped directly: the button is interactable for every one of these balances.
        tap("LosePanel/ReviveMoney");
        EXPECT_EQ(stored_balance(), k.left);
        EXPECT_EQ(c().getting_score, k.left);
        EXPECT_EQ(c().total_score_gameplay->text, "$" + std::to_string(k.left));
        EXPECT_FLOAT_EQ(c().player_health, 100.0f);
        EXPECT_TRUE(getting_up());
        EXPECT_TRUE(Player_Tps_Controller::retrieve_now);
        EXPECT_TRUE(shown(c().lose_panel));
        // The panel is still up while the revival runs: tapping again charges nothing more.
        tap("LosePanel/ReviveMoney");
        EXPECT_EQ(stored_balance(), k.left);

        world_.run_for(1.9f);
        EXPECT_TRUE(Player_Tps_Controller::retrieve_now) << "not yet home";
        world_.run_for(0.2f);
        EXPECT_FALSE(Player_Tps_Controller::retrieve_now);
        EXPECT_FALSE(shown(c().lose_panel));
        const Vec3 at = p.player->transform().position();
        EXPECT_LT(platform::length(Vec3(at.x - home.x, 0.0f, at.z - home.z)), 0.05f);
        EXPECT_EQ(p.free_look->Target(), &p.player->transform());
    }
}

TEST_F(DefeatTest, ANegativeBalanceRefusesTheMoneyRevival) {
    set_balance(-3);
    defeat();
    // Called even though the button is off (say by a stale binding): it still refuses.
    c().Retrieve_with_money();
    EXPECT_EQ(stored_balance(), -3);
    EXPECT_TRUE(lying());
    EXPECT_FALSE(Player_Tps_Controller::retrieve_now);
    world_.run_for(2.5f);
    EXPECT_TRUE(shown(c().lose_panel));
}

TEST_F(DefeatTest, AdvertRevivalNeedsAnAdvertAndGivesFullHealthForNothing) {
    set_balance(90);
    defeat();
    tap("LosePanel/ReviveAdvert");
    EXPECT_EQ(c().pending_invoke_count("test_reward"), 0);
    EXPECT_TRUE(lying());

    advert_ready();
    tap("LosePanel/ReviveAdvert");
    EXPECT_EQ(calls("rewarded.show"), 1);
    EXPECT_EQ(c().pending_invoke_count("test_reward"), 1);
    world_.step();
    EXPECT_FLOAT_EQ(c().player_health, 100.0f);
    EXPECT_TRUE(getting_up());
    EXPECT_TRUE(Player_Tps_Controller::retrieve_now);
    EXPECT_EQ(stored_balance(), 90);
    advert_ready();
    tap("LosePanel/ReviveAdvert");
    EXPECT_EQ(calls("rewarded.show"), 1) << "one advert per revival";
    world_.run_for(2.1f);
    EXPECT_FALSE(shown(c().lose_panel));
    EXPECT_FALSE(Player_Tps_Controller::retrieve_now);
}

TEST_F(DefeatTest, ARevivalWhileSeatedPutsThePlayerOnFootOutOfTheCar) {
    platform::GameObject& car = world_.create("Car");
    car.transform().set_position(Vec3(10.0f, 0.0f, 0.0f));
    auto& script = car.add_component<traffic::main_car_ai_script>();
    script.mission_car = true;  // stays where it is placed
    platform::GameObject& seat = world_.create("SitPlace", &car.transform());
    world_.step();
    // Seated as the entry leaves the player: under the seat, on-foot components off, chase view on.
    c().character_components(false);
    p.player->transform().set_parent(&seat.transform());
    p.player->transform().set_local_position(Vec3(0.0f));
    c().Drive = true;
    Player_Tps_Controller::not_allowed_to_walk = true;
    Player_Tps_Controller::switch_camera_towards_car = true;
    script.check_player = true;

    defeat();
    tap("LosePanel/ReviveMoney");
    EXPECT_FALSE(c().Drive);
    EXPECT_FALSE(Player_Tps_Controller::not_allowed_to_walk);
    EXPECT_FALSE(Player_Tps_Controller::switch_camera_towards_car);
    EXPECT_EQ(p.player->transform().parent(), nullptr);
    EXPECT_FALSE(script.check_player);
    EXPECT_TRUE(script.isbrake);
    EXPECT_FALSE(p.player->get_component<platform::RigidBody>()->is_kinematic());
    EXPECT_TRUE(p.player->get_component<ThirdPersonUserControl>()->enabled());

    world_.run_for(2.1f);
    const Vec3 at = p.player->transform().position();
    EXPECT_LT(platform::length(Vec3(at.x, 0.0f, at.z) - c().player_default_home_pos), 0.05f);
    EXPECT_EQ(p.player->transform().parent(), nullptr);
}

TEST_F(DefeatTest, StaminaOfferRefillsFullyByAdvertOrTwoSeventhsForFree) {
    struct Case {
        std::int32_t maximum;
        float after_cross;
    };
    const Case cases[] = {{100, 28.0f}, {50, 14.0f}, {6, 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.maximum);
        c().default_saved_stamina = k.maximum;
        c().player_stamina = 0.0f;
        c().no_stamina();
        ASSERT_TRUE(shown(c().Stamina_Reward_Panel));
        tap("Stamina_Reward_Panel/Cross");
        EXPECT_FLOAT_EQ(c().player_stamina, k.after_cross);
        EXPECT_FALSE(shown(c().Stamina_Reward_Panel));
        EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    }

    c().default_saved_stamina = 100;
    c().player_stamina = 0.0f;
    c().no_stamina();
    tap("Stamina_Reward_Panel/Continue");
    EXPECT_TRUE(shown(c().Stamina_Reward_Panel)) << "no advert loaded: the offer stays";
    EXPECT_FLOAT_EQ(platform::time_scale(), 0.0f);
    advert_ready();
    tap("Stamina_Reward_Panel/Continue");
    EXPECT_FLOAT_EQ(c().player_stamina, 100.0f);
    EXPECT_FLOAT_EQ(c().player_stamina_bar->fill_amount, 1.0f) << "full at once";
    EXPECT_FALSE(shown(c().Stamina_Reward_Panel));
    EXPECT_FLOAT_EQ(platform::time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::fixed_delta_time(), 0.02f);
}

// The scripted attacker of the yard: hits while its button is held, in game time, so not while an
// offer has stopped the game.
TEST_F(DefeatTest, TheTestAttackerHitsInGameTimeWhileItsButtonIsHeld) {
    auto& hook = world_.create("FireAtPlayer").add_component<Fire_At_Player_Test_Hook>();
    hook.damage = 30;
    hook.period = 0.5f;
    world_.step();
    EXPECT_FLOAT_EQ(c().player_health, 100.0f);
    world_.input().press("FireAtPlayer");
    world_.step();
    EXPECT_FLOAT_EQ(c().player_health, 70.0f);
    world_.run_for(1.5f);
    EXPECT_FLOAT_EQ(c().player_health, -20.0f);
    EXPECT_TRUE(shown(c().Health_Reward_Panel));
    world_.run_for(2.0f);
    EXPECT_FLOAT_EQ(c().player_health, -20.0f) << "time stands while the offer is up";
}

// Every panel that stops the game, and the lose panel, take the taps on their buttons: nothing of
// the HUD or the sticks lies over them.
TEST_F(DefeatTest, PanelButtonsTakeTheTapsOverTheHud) {
    struct Case {
        const char* panel;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"Health_Reward_Panel", {"Continue", "Cross"}},
        {"LosePanel", {"ReviveAdvert", "ReviveMoney", "Menu", "RateUs"}},
        {"Stamina_Reward_Panel", {"Continue", "Cross"}},
    };
    const auto& children = p.hud->transform();
    EXPECT_EQ(children.child(children.child_count() - 1)->game_object().name(), "Health_Reward_Panel");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.panel);
        platform::GameObject& panel = hud_object(k.panel);
        panel.set_active(true);
        world_.step();
        ui_->collect();
        for (const char* name : k.buttons) {
            SCOPED_TRACE(name);
            platform::GameObject& button = hud_object((std::string(k.panel) + "/" + name).c_str());
            const platform::GameObject* hit = ui_->hit_test(platform::screen_rect_of(button).center());
            ASSERT_NE(hit, nullptr);
            EXPECT_TRUE(hit->transform().is_child_of(button.transform())) << hit->name();
        }
        panel.set_active(false);
        platform::set_time_scale_with_physics_step(1.0f);
    }
}

}  // namespace
}  // namespace player_test
