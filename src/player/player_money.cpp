// The money display, the money pick-up with its floating notes, the way back to the menu and the
// rate-us button.

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/math/scalar.h"
#include "platform/services/services.h"
#include "player/pause_functionality.h"
#include "player/player_adverts.h"
#include "player/player_tps_controller.h"
#include "save/money.h"

void Player_Tps_Controller::CompleteMethod(bool /*completed*/, const std::string& /*advertiser*/) {}

void Player_Tps_Controller::show_score_or_money() {
    getting_score = save::money_balance();
    const std::string shown = "$" + platform::int_to_text(getting_score);
    if (platform::Text* text = total_score_market.get()) text->text = shown;
    if (platform::Text* text = total_score_gameplay.get()) text->text = shown;
}

void Player_Tps_Controller::pick_up_money(platform::Collider& money) {
    if (platform::AudioSource* source = audio_source2.get(); source && !pickup_sound_effect.empty())
        source->play_one_shot(pickup_sound_effect);
    // Whatever the last death paid, not necessarily the one that dropped this money. A pick-up only
    // ever adds, and the sum stops at the largest balance instead of wrapping negative.
    getting_score = save::add_money(std::max(how_much_person_can_pay, 0));
    start_routine(money_informer_iterator());
    show_score_or_money();
    // Gone at once, so a second contact in the same step cannot pay again before the removal.
    platform::GameObject& object = money.game_object();
    object.set_active(false);
    platform::destroy(object);
}

platform::Routine Player_Tps_Controller::money_informer_iterator() {
    for (std::size_t i = 0; i < money_informer_text.size(); ++i) {
        const platform::Ref<platform::GameObject> note = money_informer_text[i];
        platform::GameObject* object = note.get();
        if (!object || object->active_self()) continue;
        if (platform::Text* text = object->get_component<platform::Text>())
            text->text = "+" + platform::int_to_text(how_much_person_can_pay) + "$";
        object->set_active(true);
        co_await platform::wait_seconds(1.0f);
        if (platform::GameObject* shown = note.get()) shown->set_active(false);
        co_return;
    }
}

void Player_Tps_Controller::menu() {
    invoke("wait_menu", 1.0f);
    player::hide_native_advert_view();
    player::show_interstitial_advert();
}

void Player_Tps_Controller::wait_menu() {
    Pause_functionality::pause = false;
    platform::engine().load_scene("Menu");
}

void Player_Tps_Controller::RateUs() {
    platform::links().open(platform::NamedLink::app_page);
}
