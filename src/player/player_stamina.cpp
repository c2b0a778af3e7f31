// Stamina is spent per frame while running and regained per frame otherwise; at 0 the game stops and
// offers a full refill by rewarded advert or a small one for free.

#include "platform/core/time.h"
#include "player/player_adverts.h"
#include "player/player_bar.h"
#include "player/player_tps_controller.h"

float Player_Tps_Controller::player_stamina_functionality(float amount_of_energy) {
    if (player_stamina > 0.0f) {
        player_stamina -= amount_of_energy;
        player::refresh_bar(player_stamina_bar, player_stamina, default_saved_stamina);
    } else {
        no_stamina();
    }
    return player_stamina;
}

float Player_Tps_Controller::player_stamina_getback(float amount_of_energy) {
    // May end above the maximum by less than one amount.
    if (player_stamina < static_cast<float>(default_saved_stamina)) {
        player_stamina += amount_of_energy;
        player::refresh_bar(player_stamina_bar, player_stamina, default_saved_stamina);
    }
    return player_stamina;
}

void Player_Tps_Controller::no_stamina() {
    platform::set_time_scale_with_physics_step(0.0f);
    if (platform::GameObject* panel = Stamina_Reward_Panel.get()) panel->set_active(true);
    player::request_rewarded_advert();
}

void Player_Tps_Controller::Continue_stamina_Reward() {
    player::hide_native_advert_view();
    if (!player::rewarded_advert_loaded()) return;
    player::show_rewarded_advert();
    player_stamina = static_cast<float>(default_saved_stamina);
    player::refresh_bar(player_stamina_bar, player_stamina, default_saved_stamina);
    platform::set_time_scale_with_physics_step(1.0f);
    if (platform::GameObject* panel = Stamina_Reward_Panel.get()) panel->set_active(false);
}

void Player_Tps_Controller::Cross_stamina_reward() {
    player::hide_native_advert_view();
    platform::set_time_scale_with_physics_step(1.0f);
    // A seventh (integer division), then the regain step adds the same once more.
    const std::int32_t seventh = default_saved_stamina / 7;
    player_stamina = static_cast<float>(seventh);
    player_stamina_getback(static_cast<float>(seventh));
    if (platform::GameObject* panel = Stamina_Reward_Panel.get()) panel->set_active(false);
}
