/*
 * Turns what enters and leaves a car's front trigger into calls and flags on the
 * main_car_ai_script that start finds on the parent object. Without that script, both trigger
 * handlers do nothing.
 */
#include "traffic/front_sensor_trigger.h"

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {
namespace {

// Both handlers share this test, so whatever can set the brake on entry can also release it on
// exit.
bool blocks_the_car(const platform::Collider& other) {
    return other.compare_tag("Player") || other.compare_tag("AI_Cars");
}

}  // namespace

void front_sensor_trigger::start() {
    const platform::Transform* parent = transform().parent();
    parent_script = parent ? parent->game_object().get_component<main_car_ai_script>() : nullptr;
    if (!parent_script)
        platform::log("front_sensor_trigger on " + name() + ": its parent carries no main_car_ai_script");
}

void front_sensor_trigger::on_trigger_enter(platform::Collider& other) {
    main_car_ai_script* car = parent_script.get();
    if (!car) return;
    if (blocks_the_car(other)) {
        // Needs no check_player test here, because BrakeApply itself ignores a player-driven car.
        car->BrakeApply();
        return;
    }
    if (other.compare_tag("props") && car->check_player) {
        platform::RigidBody* prop = other.attached_rigid_body();
        if (prop && prop->is_kinematic()) prop->set_is_kinematic(false);
    }
}

// Clearing isbrake also ends the horn, since repeat_horn and repeat_horn2 stop rescheduling once
// it is false.
void front_sensor_trigger::on_trigger_exit(platform::Collider& other) {
    main_car_ai_script* car = parent_script.get();
    if (car && blocks_the_car(other) && !car->check_player) car->isbrake = false;
}

}  // namespace traffic
