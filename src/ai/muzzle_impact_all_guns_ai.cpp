/*
 * Takes the selected effect from a list of templates, places a copy at the muzzle's world pose and
 * then parents it there, so the effect follows the gun while the copy lasts.
 */
#include "ai/muzzle_impact_all_guns_ai.h"

#include "player/timed_removal.h"

namespace ai {

void muzzle_impact_all_guns_AI::awake() {
    if (!muzzle) muzzle = this;
}

void muzzle_impact_all_guns_AI::Shoot() {
    platform::GameObject* place = muzzleEffectPlace.get();
    if (!place || muzzleEffectSelected < 0 ||
        static_cast<std::size_t>(muzzleEffectSelected) >= muzzleEffect.size())
        return;
    const platform::GameObject* effect = muzzleEffect[static_cast<std::size_t>(muzzleEffectSelected)].get();
    if (!effect) return;
    platform::Transform& at = place->transform();
    spawn_shot_copy(spawned_, *effect, at.position(), at.rotation()).transform().set_parent(&at);
}

}  // namespace ai
