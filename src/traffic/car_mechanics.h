#pragma once
// A marker on car scene objects: no fields, no behaviour.

#include "platform/core/component.h"

namespace traffic {

class car_mechanics : public platform::Behaviour {
    BOROUGH_COMPONENT(car_mechanics)
};

}  // namespace traffic
