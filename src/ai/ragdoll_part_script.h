#pragma once
// A mark a scene may put on ragdoll bones; it holds nothing and does nothing.

#include "platform/core/component.h"

namespace ai {

class RagdollPartScript : public platform::Behaviour {
    BOROUGH_COMPONENT(RagdollPartScript)
public:
    static void declare(auto& /*t*/) {}
};

}  // namespace ai
