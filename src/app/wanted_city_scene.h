#pragma once
// "wanted_city": the city "first" with one more on-screen button, "Offence", each click of which
// reports one offence to the wanted level, as a kill or a wrecked car would. For trying the police
// response by hand and from input scripts (`click TouchControls/Offence`).

#include "platform/core/game_object.h"

namespace app {

inline constexpr const char* k_wanted_city_scene = "wanted_city";

// Adds the button under the touch controls, at the right below the money notes.
void add_offence_button(platform::GameObject& touch_controls);

}  // namespace app
