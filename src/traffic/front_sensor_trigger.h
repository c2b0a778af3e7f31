#pragma once
// A trigger volume in front of a city car: the player or another car ahead makes the car brake and
// honk; in front of a player-driven car it knocks kinematic props loose.

#include "platform/core/component.h"

namespace traffic {

class main_car_ai_script;

class front_sensor_trigger : public platform::Behaviour {
    BOROUGH_COMPONENT(front_sensor_trigger)
public:
    platform::Ref<main_car_ai_script> parent_script;  // the car on the sensor's parent object

    void start() override;
    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;

    static void declare(auto& t) { t.field("parent_script", &front_sensor_trigger::parent_script); }
};

}  // namespace traffic
