#include "player/player_tps_controller.h"

// The five car steps (walking to the door, opening it and sitting, closing it, getting out, closing
// it behind) belong to vehicle entry; until the cars can be entered nothing sets them, so the slot
// runs none.
void Player_Tps_Controller::car_sequence() {}

// The move stick touched before the door was reached: the player takes control back.
void Player_Tps_Controller::abandon_walk_to_car() {
    if (platform::NavMeshAgent* walker = agent.get()) walker->set_enabled(false);
    go_towards_car_door = false;
    target = nullptr;
    character_components(true);
    Drive = false;
    transform().set_parent(nullptr);
    if (FreeLookCam* rig = free_look_cam_script.get())
        rig->m_UpdateType = AbstractTargetFollower::FixedUpdate;
}
