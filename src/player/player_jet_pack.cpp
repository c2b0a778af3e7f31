// The jet pack's two buttons. They only switch flight on and off, with its pack, flames and buttons;
// the flight itself is the locomotion's (it moves the body towards the crosshair while the flag is set).

#include "missions/tutorial_ingame.h"
#include "platform/physics/rigid_body.h"
#include "player/player_tps_controller.h"

void Player_Tps_Controller::fly_click() {
    // Flight and the car sequence never overlap: the fly button stays on screen during the walk to
    // the door, and flying from there would lift the player out of the entry.
    if (Drive) return;
    if (Tutorial_ingame::tutorial_mode) {
        if (platform::GameObject* guide = fly_btn_guide.get(); guide && guide->active_self()) {
            guide->set_active(false);
            set_object_shown(move_joystick_guide, true);
        }
    }
    set_animator_bool("Fly", true);
    if (platform::RigidBody* body = rb.get()) body->set_use_gravity(false);
    isflying = true;
    set_object_shown(flyon_btn, false);
    set_object_shown(flyoff_btn, true);
    set_object_shown(jet_pack, true);
    set_object_shown(fly_particle_lefthand, true);
    set_object_shown(fly_particle_righthand, true);
    set_object_shown(fly_particle_leftfoot, true);
    set_object_shown(fly_particle_rightfoot, true);
}

void Player_Tps_Controller::fly_off() {
    set_animator_bool("Fly", false);
    if (platform::RigidBody* body = rb.get()) body->set_use_gravity(true);
    isflying = false;
    set_object_shown(flyon_btn, true);
    set_object_shown(jet_pack, false);
    set_object_shown(flyoff_btn, false);
    set_object_shown(fly_particle_lefthand, false);
    set_object_shown(fly_particle_righthand, false);
    set_object_shown(fly_particle_leftfoot, false);
    set_object_shown(fly_particle_rightfoot, false);
}

void Player_Tps_Controller::set_object_shown(platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->set_active(shown);
}
