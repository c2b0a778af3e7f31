#pragma once
// On the AI's gun templates: makes the selected muzzle effect at the muzzle, as its child. Each copy
// ends after its own lifetime (or a fixed one) and is then used again by this gun.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace ai {

class muzzle_impact_all_guns_AI : public platform::Behaviour {
    BOROUGH_COMPONENT(muzzle_impact_all_guns_AI)
public:
    static inline platform::Ref<muzzle_impact_all_guns_AI> muzzle;  // first instance created

    platform::Ref<platform::GameObject> muzzleEffectPlace;
    std::vector<platform::Ref<platform::GameObject>> muzzleEffect;
    std::int32_t muzzleEffectSelected = 0;

    void awake() override;
    // An index outside `muzzleEffect`, a missing template or a missing place makes nothing.
    void Shoot();

    static void declare(auto& t) {
        using M = muzzle_impact_all_guns_AI;
        t.field("muzzleEffectPlace", &M::muzzleEffectPlace);
        t.field("muzzleEffect", &M::muzzleEffect);
        t.field("muzzleEffectSelected", &M::muzzleEffectSelected);
        t.operation("Shoot", &M::Shoot);
    }

private:
    std::vector<platform::Ref<platform::GameObject>> spawned_;  // this gun's copies, reused
};

}  // namespace ai
