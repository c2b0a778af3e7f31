#pragma once
// A marker component with no behaviour of its own; scenes may carry it on weapon models.

#include "platform/core/component.h"

class muzzle_impact_allguns : public platform::Behaviour {
    BOROUGH_COMPONENT(muzzle_impact_allguns)
public:
    static void declare(auto& /*t*/) {}
};
