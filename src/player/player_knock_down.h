#pragma once
// The player lying down and getting up again, as the defeat, the revival and the health offer need
// it: the player's ragdoll falls and blends back into a get-up. A player without a ragdoll lies
// through the animator's "Death" bool instead.

#include "platform/core/game_object.h"

class Player_Tps_Controller;

namespace player {

bool is_knocked_down(const platform::GameObject& player);
// Lies the player down (the ragdoll starts); nothing when already lying.
void knock_down(Player_Tps_Controller& controller);
// Stands the player up again (the ragdoll ends); nothing when standing.
void player_retrive(Player_Tps_Controller& controller);

}  // namespace player
