#pragma once
// The player's class-wide state: the flags that locomotion, the camera rig and the city's people read
// every frame, and the two shared references. It lives in a header of its own so that those readers
// do not rebuild whenever the controller's gun, melee or health fields change. Player_Tps_Controller
// inherits it, so inside the player these still read as Player_Tps_Controller::shoot_pressed.

#include "platform/core/object.h"

namespace platform {
class Transform;
}
class Player_Tps_Controller;

struct PlayerClassWideState {
    static inline platform::Ref<Player_Tps_Controller> tps_controller;  // first instance wins
    static inline bool shoot_pressed = false;                           // action stick held with a gun
    static inline bool isflying = false;                                // jet pack on
    static inline bool not_allowed_to_walk = false;  // committed to the car entry or exit animation
    static inline bool switch_camera_towards_car = false;
    static inline bool retrieve_now = false;  // a revival is under way
    static inline bool run_player = false;    // running this frame
    static inline platform::Ref<platform::Transform> nearest_enemy_target_melee;
};

// The crosshair of the first controller, which the character turns towards while aiming; none before
// a controller exists or when it has no crosshair.
platform::Transform* player_crosshair();
