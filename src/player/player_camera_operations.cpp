/*
 * Eases the player's camera between zoomed and wide views, bends the body towards the crosshair,
 * and switches walking and physics on or off. The zooms and the pivot's glide advance one step per
 * call, so they must be called repeatedly to finish. Both pivot resets aim for first_pos through
 * the shared pos_rand. A missing camera, pivot or bone skips only its own step.
 */
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/primitive_colliders.h"
#include "player/player_tps_controller.h"
#include "player/third_person_user_control.h"

using platform::Vec3;

platform::Transform* player_crosshair() {
    Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
    return player ? player->crosshair.get() : nullptr;
}

void Player_Tps_Controller::camera_zoom() {
    platform::Camera* camera = main_cam.get();
    // Closes in on 20 from above; a view already narrower than 20 is left as it is.
    if (camera && camera->field_of_view >= 20.0f)
        camera->field_of_view = frame_lerp_fov(camera->field_of_view, 20.0f, static_cast<float>(zoom_smooth));
}

void Player_Tps_Controller::camera_far() {
    if (platform::Camera* camera = main_cam.get())
        camera->field_of_view = frame_lerp_fov(camera->field_of_view, 80.0f, 5.0f);
}

// Two calls bring a pivot 1 m away to 0.9 m, then 0.81 m; action_joystick_pressed clears only on
// arrival.
void Player_Tps_Controller::camera_zoom_default() {
    pos_rand = first_pos;
    platform::GameObject* pivot = camera_pivot.get();
    if (!pivot) return;
    platform::Transform& t = pivot->transform();
    // A fixed tenth of the remaining distance per call, whatever the frame time.
    t.set_local_position(platform::lerp(t.local_position(), pos_rand, 0.1f));
    if (platform::positions_equal(t.local_position(), pos_rand)) action_joystick_pressed = false;
}

// Unlike the eased return, this leaves action_joystick_pressed untouched.
void Player_Tps_Controller::camera_instant_default() {
    pos_rand = first_pos;
    if (platform::GameObject* pivot = camera_pivot.get()) pivot->transform().set_local_position(pos_rand);
}

void Player_Tps_Controller::lock_rotation() {
    offset = Vec3(static_cast<float>(offset_X_selected), static_cast<float>(offset_y_selected),
                  static_cast<float>(offset_Z_selected));
    const platform::Transform* aim = crosshair.get();
    if (!aim) return;
    const Vec3 aim_point = aim->position();
    // The loop runs after the animator, so this bend overrides the animated spine every frame.
    if (platform::Transform* bone = spine.get()) {
        bone->look_at(aim_point);
        // Multiplied on the right, so the gun's offset turns about the bone's own axes after it
        // faces the crosshair.
        bone->set_rotation(bone->rotation() * platform::quat_from_euler(offset));
    }
    const ThirdPersonCharacter* character = ThirdPersonCharacter::tp_character.get();
    // The whole body turns only while there is no forward movement.
    if (!character || character->m_ForwardAmount != 0.0f) return;
    platform::Transform& body = transform();
    body.look_at(aim_point);
    const platform::Quat look = body.rotation();
    const float yaw = body.euler_angles().y;
    // Halfway to upright: an aim 20 degrees up leaves the body pitched about 10.
    body.set_local_rotation(platform::slerp(look, platform::quat_from_euler(0.0f, yaw, 0.0f), 0.5f));
}

// Drops pitch and roll but keeps the heading, undoing the lean that lock_rotation leaves.
void Player_Tps_Controller::default_player_rot_pos() {
    transform().set_local_rotation(platform::quat_from_euler(0.0f, transform().local_euler_angles().y, 0.0f));
}

void Player_Tps_Controller::character_components(bool active) {
    if (auto* character = get_component<ThirdPersonCharacter>()) character->set_enabled(active);
    if (auto* control = get_component<ThirdPersonUserControl>()) control->set_enabled(active);
    if (auto* capsule = get_component<platform::CapsuleCollider>()) capsule->set_enabled(active);
    // Kinematic while inactive, so forces cannot disturb the car steps that place the player
    // directly.
    if (platform::RigidBody* body = get_component<platform::RigidBody>()) body->set_is_kinematic(!active);
}
