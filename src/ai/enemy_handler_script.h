#pragma once
// Placed on some character templates; it has no fields and does nothing.

#include "platform/core/component.h"

namespace ai {

class EnemyHandlerScript : public platform::Behaviour {
    BOROUGH_COMPONENT(EnemyHandlerScript)
public:
    static void declare(auto&) {}
};

}  // namespace ai
