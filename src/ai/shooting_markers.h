#pragma once
// Two markers the AI's gun content carries, with no fields and no behaviour of their own: the
// component on shooting characters and the state behaviour on the end of their shooting states.

#include "platform/animation/state_behaviour.h"
#include "platform/core/component.h"

namespace ai {

class Shooting_AI : public platform::Behaviour {
    BOROUGH_COMPONENT(Shooting_AI)
public:
    static void declare(auto& /*t*/) {}
};

class Shooting_over_beahiour : public platform::StateBehaviour {
public:
    static constexpr const char* k_name = "Shooting_over_beahiour";
};

}  // namespace ai
