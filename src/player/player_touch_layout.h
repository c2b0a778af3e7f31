#pragma once
// The on-screen controls for playing on foot, on a canvas of their own: the move stick (parent
// "Move"), the action stick that also looks around (parent "Rotate"), and the "Run", "Jump" and
// crouch buttons.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace player {

platform::GameObject& build_touch_layout(platform::Scene& scene);

// Bars and texts the player's stamina and money operations write, and the stamina offer panel
// (hidden until stamina runs out).
struct HudParts {
    platform::GameObject* root = nullptr;
    platform::GameObject* health_bar = nullptr;
    platform::GameObject* stamina_bar = nullptr;
    platform::GameObject* money_text = nullptr;
    platform::GameObject* stamina_panel = nullptr;
};
HudParts build_player_hud(platform::Scene& scene);

}  // namespace player
