// Thrown out of a car: its explosion calls this on the player seated in it, and a revival while seated
// does the same first. The player is on foot at once, with no exit clip and the door left as it is;
// the car's own routine then throws the body and lets go of it.

#include "player/player_tps_controller.h"

void Player_Tps_Controller::player_things_recover_after_blast() {
    begin_exit();
    if (platform::GameObject* pivot = camera_pivot.get()) pivot->transform().set_local_position(first_pos);
    set_object_shown(near_bullet_sound, true);
    // No step of the sequence may still be armed for the next car the player takes.
    go_towards_car_door = false;
    car_door_open_smoothness = false;
    car_door_close_smoothness = false;
    get_out_of_car = false;
    close_door_outing_car = false;
    stand_up_out_of_car();
    if (FreeLookCam* rig = free_look_cam_script.get()) rig->SetTarget(&transform());
}
