// Health falls under every attack; at 0 the game stops and offers a rewarded advert to play on at
// full health, or giving up, which lies the player down under the lose panel.

#include "platform/core/time.h"
#include "platform/math/scalar.h"
#include "player/player_adverts.h"
#include "player/player_bar.h"
#include "player/player_knock_down.h"
#include "player/player_tps_controller.h"
#include "save/money.h"

namespace {

bool showing(const platform::Ref<platform::GameObject>& object) {
    const platform::GameObject* o = object.get();
    return o && o->active_self();
}

void set_shown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->set_active(shown);
}

}  // namespace

float Player_Tps_Controller::player_health_functionality(int damage) {
    player_health -= static_cast<float>(damage);
    player::refresh_bar(player_health_bar, player_health, default_saved_health);
    // Further hits while the offer is up call it again; once defeated they only lower the health.
    if (player_health <= 0.0f && !showing(lose_panel)) no_health();
    return player_health;
}

void Player_Tps_Controller::no_health() {
    set_shown(Health_Reward_Panel, true);
    platform::set_time_scale_with_physics_step(0.0f);
    player::request_rewarded_advert();
}

void Player_Tps_Controller::Continue_Health_Reward() {
    player::hide_native_advert_view();
    if (!player::rewarded_advert_loaded()) return;
    player::show_rewarded_advert();
    set_shown(Health_Reward_Panel, false);
    platform::set_time_scale_with_physics_step(1.0f);
    player_health = static_cast<float>(default_saved_health);
    player_health_functionality(0);
    // A knock-down that took the last health would otherwise leave the player lying at full health,
    // deaf to the sticks.
    player::player_retrive(*this);
}

void Player_Tps_Controller::Cross_Health_Reward() {
    set_shown(Health_Reward_Panel, false);
    platform::set_time_scale_with_physics_step(1.0f);
    // The price shown is a third of the balance as last read, before the read below.
    if (platform::Text* price = Retrieve_money_deduction.get())
        price->text = "-" + platform::int_to_text(getting_score / 3) + "$";
    player::knock_down(*this);
    set_shown(lose_panel, true);
    player::show_native_advert_view();
    getting_score = save::money_balance();
    if (platform::Button* button = retrieve_money_btn.get())
        button->set_interactable(getting_score >= getting_score / 3);
    player::show_interstitial_advert();
}
