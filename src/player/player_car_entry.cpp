// Taking a car and leaving it: the drive and exit buttons, the events of the entry and exit clips, and
// the abort that hands the player back when the car goes away. The per-frame steps that these start
// are in player_car_steps.cpp.

#include "platform/math/rotation.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "player/player_tps_controller.h"

namespace {

// The point where the player stands to enter and ends up after leaving: child 1 of the car's trigger.
platform::Transform* door_point_of(const traffic::main_car_ai_script& car) {
    const platform::GameObject* trigger = car.car_Trigger.get();
    if (!trigger || trigger->transform().child_count() < 2) return nullptr;
    return trigger->transform().child(1);
}

}  // namespace

void Player_Tps_Controller::drive_car() {
    if (isflying) fly_off();
    if (FreeLookCam* rig = free_look_cam_script.get()) rig->m_UpdateType = AbstractTargetFollower::LateUpdate;
    set_object_shown(near_bullet_sound, false);
    set_object_shown(car_drive_btn, false);
    Drive = true;
    if (platform::GameObject* volume = object_that_hit.get()) car_drive_door_functionality(volume);
    set_object_shown(kick_btn, false);
}

void Player_Tps_Controller::car_drive_door_functionality(platform::GameObject* object_that_collide) {
    if (!object_that_collide) return;
    // The car is the nearest object upwards with the car behaviour: the volume's parent in a car as
    // built, and still the car when a scene nests the volume deeper.
    traffic::main_car_ai_script* car =
        object_that_collide->get_component_in_parent<traffic::main_car_ai_script>();
    if (!car) return;
    car_ai_get_components = car;
    // Switched on so that the walk goes round the car body, not through it.
    object_hit_obstacle_car_ai = car->get_component<platform::NavMeshObstacle>();
    if (platform::NavMeshObstacle* obstacle = object_hit_obstacle_car_ai.get()) obstacle->set_enabled(true);
    sit_place = car->car_sit_transform;
    driver = car->Driver;
    car_door = car->car_door;
    target = door_point_of(*car);
    character_components(false);
    go_towards_car_door = target != nullptr;
}

void Player_Tps_Controller::car_door_functionality_when_needed() {
    if (traffic::main_car_ai_script* car = car_ai_get_components.get()) car->inputY = 0.0f;
    if (!car_still_there()) {
        open_door_only_when_there_is_Car();
        return;
    }
    if (platform::GameObject* seat = sit_place.get()) transform().set_parent(&seat->transform());
}

bool Player_Tps_Controller::car_still_there() const {
    if (const platform::GameObject* door = car_door.get()) {
        const platform::Transform* holder = door->transform().parent();
        return holder && holder->game_object().active_in_hierarchy();
    }
    const traffic::main_car_ai_script* car = car_ai_get_components.get();
    return car && car->game_object().active_in_hierarchy();
}

void Player_Tps_Controller::Open_car_door() {
    set_animator_bool("drive_car", true);
}

void Player_Tps_Controller::open_door_only_when_there_is_Car() {
    go_towards_car_door = false;
    if (platform::NavMeshAgent* walker = agent.get()) walker->set_enabled(false);
    target = nullptr;
    character_components(true);
    Drive = false;
    transform().set_parent(nullptr);
    if (FreeLookCam* rig = free_look_cam_script.get())
        rig->m_UpdateType = AbstractTargetFollower::FixedUpdate;
    // An abort from the door or the seat must not leave the player committed, a later step's flag
    // armed for the next entry, or the entry clip playing.
    not_allowed_to_walk = false;
    car_door_open_smoothness = false;
    car_door_close_smoothness = false;
    set_animator_bool("drive_car", false);
    // The walk switched the body's own obstacle off for its agent; on foot it is on.
    if (platform::NavMeshObstacle* obstacle = obstacle_player.get()) obstacle->set_enabled(true);
}

void Player_Tps_Controller::abandon_walk_to_car() {
    open_door_only_when_there_is_Car();
}

// The clip's events can still arrive while its state fades out after an abort; outside the car
// sequence they would arm a step for the next entry, so they are ignored there.
void Player_Tps_Controller::door_open_event() {
    if (!Drive) return;
    car_door_open_smoothness = true;
    play_door_sound(car_door_open_sound);
}

void Player_Tps_Controller::door_roll_event() {
    if (!Drive) return;
    car_door_close_smoothness = true;
    play_door_sound(car_door_close_sound);
    set_object_shown(player_control_ui, false);
    set_object_shown(drive_car_ui, true);
    set_object_shown(car_exit_btn, true);
}

void Player_Tps_Controller::Exit_car() {
    begin_exit();
}

void Player_Tps_Controller::begin_exit() {
    if (FreeLookCam* rig = free_look_cam_script.get())
        rig->m_UpdateType = AbstractTargetFollower::FixedUpdate;
    if (traffic::main_car_ai_script* car = car_ai_get_components.get()) {
        car->inputY = 0.0f;
        if (platform::Transform* point = door_point_of(*car)) target = point;
        car_door = car->car_door;
    }
    set_object_shown(car_exit_btn, false);
    set_animator_bool("drive_car", false);
    set_animator_bool("exit_car", true);
}

void Player_Tps_Controller::out_of_car() {
    if (!Drive) return;
    get_out_of_car = true;
    play_door_sound(car_door_open_sound);
    set_object_shown(player_control_ui, true);
    set_object_shown(drive_car_ui, false);
}

void Player_Tps_Controller::out_car_door_close() {
    if (!Drive) return;
    close_door_outing_car = true;
    play_door_sound(car_door_close_sound);
    set_object_shown(near_bullet_sound, true);
}

void Player_Tps_Controller::play_door_sound(const platform::AudioClip& clip) {
    platform::AudioSource* source = car_door_audio_source.get();
    if (source && !clip.empty()) source->play_one_shot(clip);
}

void Player_Tps_Controller::stand_up_out_of_car() {
    character_components(true);
    Drive = false;
    set_animator_bool("exit_car", false);
    not_allowed_to_walk = false;
    switch_camera_towards_car = false;
    const platform::Quat r = transform().rotation();
    transform().set_rotation(platform::normalized(platform::quat_xyzw(0.0f, r.y, 0.0f, r.w)));
    if (platform::NavMeshObstacle* obstacle = obstacle_player.get()) obstacle->set_enabled(true);
}
