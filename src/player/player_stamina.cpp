#include "platform/core/time.h"
#include "platform/math/scalar.h"
#include "player/player_tps_controller.h"
#include "save/money.h"

namespace {

void refresh_bar(const platform::Ref<platform::Image>& bar, float value, std::int32_t maximum) {
    if (platform::Image* image = bar.get()) image->set_fill_amount(value / static_cast<float>(maximum));
}

}  // namespace

float Player_Tps_Controller::player_stamina_functionality(float amount_of_energy) {
    if (player_stamina > 0.0f) {
        player_stamina -= amount_of_energy;
        refresh_bar(player_stamina_bar, player_stamina, default_saved_stamina);
    } else {
        no_stamina();
    }
    return player_stamina;
}

float Player_Tps_Controller::player_stamina_getback(float amount_of_energy) {
    // May end above the maximum by less than one amount.
    if (player_stamina < static_cast<float>(default_saved_stamina)) {
        player_stamina += amount_of_energy;
        refresh_bar(player_stamina_bar, player_stamina, default_saved_stamina);
    }
    return player_stamina;
}

void Player_Tps_Controller::no_stamina() {
    platform::set_time_scale_with_physics_step(0.0f);
    if (platform::GameObject* panel = Stamina_Reward_Panel.get()) panel->set_active(true);
}

void Player_Tps_Controller::Cross_stamina_reward() {
    platform::set_time_scale_with_physics_step(1.0f);
    // A seventh (integer division), then the regain step adds the same once more.
    const std::int32_t seventh = default_saved_stamina / 7;
    player_stamina = static_cast<float>(seventh);
    player_stamina_getback(static_cast<float>(seventh));
    if (platform::GameObject* panel = Stamina_Reward_Panel.get()) panel->set_active(false);
}

void Player_Tps_Controller::show_score_or_money() {
    getting_score = save::money_balance();
    const std::string shown = "$" + platform::int_to_text(getting_score);
    if (platform::Text* text = total_score_market.get()) text->text = shown;
    if (platform::Text* text = total_score_gameplay.get()) text->text = shown;
}
