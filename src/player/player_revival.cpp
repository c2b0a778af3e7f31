// Revival from the lose panel, by a rewarded advert or for a third of the money: the player gets up
// at full health and, 2 seconds of game time later, is put back at the start.

#include "platform/core/application.h"
#include "platform/math/rotation.h"
#include "player/player_adverts.h"
#include "player/player_knock_down.h"
#include "player/player_tps_controller.h"
#include "save/enum_save_var.h"
#include "save/money.h"
#include "save/save_playerpref.h"
#include "traffic/main_car_ai_script.h"

// The lose panel stays up for the 2 seconds of a revival; a second tap in that time must neither
// charge again nor show another advert.
void Player_Tps_Controller::Retrieve_With_Rewarded_video() {
    if (retrieve_now || !player::rewarded_advert_loaded()) return;
    player::show_rewarded_advert();
    invoke("test_reward", 0.0f);
}

void Player_Tps_Controller::test_reward() {
    if (FreeLookCam* rig = free_look_cam_script.get()) rig->SetTarget(nullptr);
    retrieve_ragdoll();
}

void Player_Tps_Controller::Retrieve_with_money() {
    if (retrieve_now) return;
    const std::int32_t balance = save::money_balance();
    getting_score = balance;
    // A non-negative balance never goes below 0 here (and 0 revives for free); a negative one refuses.
    const std::int32_t left = balance - balance / 3;
    if (left < 0) return;
    Save_Playerpref::Save_int(Enum_save_var::score, left);
    getting_score = left;
    show_score_or_money();
    if (FreeLookCam* rig = free_look_cam_script.get()) rig->SetTarget(nullptr);
    retrieve_ragdoll();
}

void Player_Tps_Controller::retrieve_ragdoll() {
    // Revived while seated: out of the car first, or the car sequence would hold the player.
    if (Drive) leave_car_for_revival();
    player_health = static_cast<float>(default_saved_health);
    player_health_functionality(0);
    player::player_retrive(*this);
    retrieve_now = true;
    platform::request_memory_cleanup();
    invoke("Restart", 2.0f);
}

void Player_Tps_Controller::Restart() {
    transform().set_position(player_default_home_pos);
    if (platform::GameObject* panel = lose_panel.get()) panel->set_active(false);
    if (FreeLookCam* rig = free_look_cam_script.get()) rig->SetTarget(&transform());
    retrieve_now = false;
}

void Player_Tps_Controller::leave_car_for_revival() {
    // The car holding the player, else the one the sequence was taking.
    const platform::Transform* holder = transform().parent();
    traffic::main_car_ai_script* car =
        holder ? holder->game_object().get_component_in_parent<traffic::main_car_ai_script>() : nullptr;
    if (!car) car = car_ai_get_components.get();
    player_things_recover_after_blast();
    if (car) {
        car->check_player = false;
        car->BrakeApply_whenplayergetoutofcar();
    }
    transform().set_parent(nullptr);
}
