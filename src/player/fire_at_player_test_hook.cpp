/*
 * Damages the player at once and then about every period seconds while the fire button is held.
 */
#include "player/fire_at_player_test_hook.h"

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "player/player_tps_controller.h"

void Fire_At_Player_Test_Hook::update() {
    Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
    if (!player || !platform::input().button(fire_button)) {
        since_last_hit = 0.0f;
        return;
    }
    const float dt = platform::delta_time();
    if (dt <= 0.0f) return;
    if (period <= 0.0f) {
        player->player_health_functionality(damage);
        return;
    }
    // The first hit lands on the first frame the button is held.
    if (since_last_hit <= 0.0f) {
        player->player_health_functionality(damage);
        since_last_hit = period;
    }
    // Counts down to the next hit: with period 0.5 and frames of 0.2 it leaves 0.3, 0.1, -0.1, and
    // the fourth frame hits.
    since_last_hit -= dt;
}
