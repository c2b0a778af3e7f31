#pragma once
// A trigger volume that turns its steering component towards the nearest "AllSame" object whenever
// one enters.

#include "ai/ai_character_control.h"
#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace ai {

class AllSameNearObjectFindOut : public platform::Behaviour {
    BOROUGH_COMPONENT(AllSameNearObjectFindOut)
public:
    platform::Ref<AICharacterControl> ai_control;

    void on_trigger_enter(platform::Collider& other) override;

    static void declare(auto& t) { t.field("ai_control", &AllSameNearObjectFindOut::ai_control); }
};

}  // namespace ai
