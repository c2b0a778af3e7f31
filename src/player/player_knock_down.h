#pragma once
// The player lying down and getting up again, as the defeat, the revival and the health offer need
// it. The ragdoll behaviour will own this; until it lands the body lies through the animator's
// "Death" bool (the humanoid pose lies on its back), and a skeleton whose bone bodies have gone
// dynamic counts as lying too.

#include "platform/core/game_object.h"

class Player_Tps_Controller;

namespace player {

bool is_knocked_down(const platform::GameObject& player);
// Lies the player down (the ragdoll starts); nothing when already lying.
void knock_down(Player_Tps_Controller& controller);
// Stands the player up again (the ragdoll ends); nothing when standing.
void player_retrive(Player_Tps_Controller& controller);

}  // namespace player
