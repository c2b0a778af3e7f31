// What the player notices by walking into volumes: a car's entry volume (the drive button), money, a
// car body within a kick's reach, and weapon pick-ups.

#include "player/player_tps_controller.h"

void Player_Tps_Controller::on_trigger_enter(platform::Collider& other) {
    if (other.compare_tag("car_sit_trigger")) {
        // In the car sequence another car's volume changes nothing: the sequence keeps its own car.
        if (!Drive) {
            set_object_shown(car_drive_btn, true);
            object_that_hit = &other.game_object();
        }
    } else if (other.compare_tag("Money")) {
        pick_up_money(other);
    }
    // A car body within reach offers the super kick, whatever else the volume is.
    if (other.compare_tag("AI_Cars")) {
        set_object_shown(kick_btn, true);
        trigger_object_hitting_car = &other.transform();
        cache_rigidbody_trigger_kick_car_object = other.attached_rigid_body();
    }
    if (other.compare_tag("Pickable_Rifles")) {
        pick_up_weapon(other, true);
    } else if (other.compare_tag("Pickable_guns")) {
        pick_up_weapon(other, false);
    }
}

void Player_Tps_Controller::on_trigger_exit(platform::Collider& other) {
    if (!other.compare_tag("car_sit_trigger") || Drive) return;
    set_object_shown(car_drive_btn, false);
    // The nearest object upwards with the car behaviour: parked cars hang under scenery objects, so
    // the hierarchy's root is not always the car.
    car_ai_get_components = traffic::car_of(other);
}
