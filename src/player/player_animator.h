#pragma once
// The player's animator controller (assets/animators/player.json): locomotion blends over
// "Forward", the three grounded states, airborne, crouching, melee and flight.

#include <memory>

#include "platform/animation/animator_controller.h"

namespace player {

// Loaded once and shared; null, with the file and the problem logged, when the file is bad.
std::shared_ptr<const platform::AnimatorController> player_animator_controller();

}  // namespace player
