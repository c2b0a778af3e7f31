#include "ai/jude_collider_active_enemies_gameobjects.h"

namespace ai {

void Jude_collider_active_enemies_gameobjects::on_trigger_enter(platform::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    if (platform::GameObject* group = objecttoactive.get()) group->set_active(true);
    // The guide panel's typing text arrives with the dialogue issue's panel class; until then the
    // guide object is shown with the text it holds.
    if (platform::GameObject* guide = mission_guide.get()) guide->set_active(true);
}

}  // namespace ai
