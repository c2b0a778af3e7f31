/*
 * Passes three component types to the given registry as template arguments alone, with no names or
 * options, and keeps nothing itself.
 */
#include "traffic/traffic_components.h"

#include "platform/scene_file/component_registry.h"
#include "traffic/front_sensor_trigger.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/wheel_script.h"

namespace traffic {

void register_traffic_components(platform::ComponentRegistry& registry) {
    registry.add<main_car_ai_script>();
    registry.add<wheel_script>();
    registry.add<front_sensor_trigger>();
}

}  // namespace traffic
