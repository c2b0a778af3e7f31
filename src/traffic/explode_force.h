#pragma once
// A marker on scene objects that take part in car blasts: no fields, no behaviour.

#include "platform/core/component.h"

namespace traffic {

class explode_force : public platform::Behaviour {
    BOROUGH_COMPONENT(explode_force)
};

}  // namespace traffic
