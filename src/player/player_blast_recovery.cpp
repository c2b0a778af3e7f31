#include "player/player_tps_controller.h"

// The exploding car calls this on the player seated in it; getting the player out of the car
// belongs with vehicle entry and exit.
void Player_Tps_Controller::player_things_recover_after_blast() {}
