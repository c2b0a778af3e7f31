// The car sequence's five steps, run every frame of the controller's loop while the player is in it:
// the walk to the door, the door opening as the player slides in (and the driver is thrown out), the
// door closing into the chase view, the door opening as the player slides out, and the door closing
// behind the player on foot. Animation events start steps 2 to 5; each step's flag ends it.

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "ai/role_by_tag.h"
#include "platform/animation/animator.h"
#include "platform/core/time.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "player/player_tps_controller.h"

namespace {

using platform::Quat;
using platform::Vec3;

constexpr float k_door_reach = 0.5f;            // m from the door point: stop walking and turn
constexpr float k_turn_at_door = 550.0f;        // degrees per second
constexpr float k_slide_speed = 3.0f;           // m/s into and out of the seat, and the driver's
constexpr float k_slide_turn = 250.0f;          // degrees per second
constexpr float k_door_swing = 300.0f;          // degrees per second, opening and closing behind
constexpr float k_door_shut_on_entry = 400.0f;  // degrees per second
constexpr int k_carjack_harm = 10;

Quat door_open() {
    return platform::quat_from_euler(0.0f, 45.0f, 0.0f);
}

void swing(platform::GameObject& door, Quat towards, float degrees_per_second) {
    platform::Transform& t = door.transform();
    t.set_local_rotation(
        platform::rotate_towards(t.local_rotation(), towards, degrees_per_second * platform::delta_time()));
}

// Whether `t` stands on `point`, compared where its position is kept: in its parent's space. A child
// placed on a world point reads back its world position through two matrices, which far from the
// origin misses the point by more than the equality's 1e-5 m, so a world comparison never holds.
bool stands_at(const platform::Transform& t, Vec3 point) {
    if (const platform::Transform* parent = t.parent())
        return platform::positions_equal(t.local_position(), parent->inverse_transform_point(point));
    return platform::positions_equal(t.position(), point);
}

}  // namespace

void Player_Tps_Controller::car_sequence() {
    // A step that abandons the entry ends the frame's sequence: the later steps read what it cleared.
    if (Drive && go_towards_car_door && !walk_to_car_door_step()) return;
    if (Drive && car_door_open_smoothness && !door_open_step()) return;
    // A door closes only once the step that holds it open is over: an event arriving before the
    // player is in (or out) would otherwise have two steps swing the door against each other for good.
    if (Drive && car_door_close_smoothness && !car_door_open_smoothness) door_close_after_entry_step();
    if (Drive && get_out_of_car) get_out_step();
    if (Drive && close_door_outing_car && !get_out_of_car) door_close_after_exit_step();
}

bool Player_Tps_Controller::walk_to_car_door_step() {
    platform::Transform* door_point = target.get();
    if (!door_point) return true;
    if (platform::NavMeshObstacle* obstacle = obstacle_player.get()) obstacle->set_enabled(false);
    platform::NavMeshAgent* walker = agent.get();
    if (walker) {
        walker->set_enabled(true);
        walker->set_destination(door_point->position());
    }
    ThirdPersonCharacter* character = tp_character.get();
    platform::Transform& self = transform();
    if (platform::distance(self.position(), door_point->position()) > k_door_reach) {
        if (character && walker) character->Move(walker->desired_velocity(), false, false);
        return true;
    }
    car_door_functionality_when_needed();
    if (!Drive) return false;
    if (character) character->Move(platform::k_zero, false, false);
    const Quat facing = door_point->local_rotation();
    bool arrived = platform::rotations_equal(self.local_rotation(), facing);
    if (!arrived) {
        self.set_local_rotation(
            platform::rotate_towards(self.local_rotation(), facing, k_turn_at_door * platform::delta_time()));
        const Quat now = self.local_rotation();
        arrived = now.x == facing.x && now.y == facing.y && now.z == facing.z;
    }
    if (!arrived) return true;
    if (walker) walker->set_enabled(false);
    go_towards_car_door = false;
    not_allowed_to_walk = true;
    Open_car_door();
    return true;
}

bool Player_Tps_Controller::door_open_step() {
    platform::GameObject* door = car_door.get();
    if (!door) return true;
    const float dt = platform::delta_time();
    if (platform::rotations_equal(door->transform().local_rotation(), door_open())) {
        if (platform::GameObject* seat = sit_place.get()) {
            platform::Transform& self = transform();
            const platform::Transform& at = seat->transform();
            self.set_position(platform::move_towards(self.position(), at.position(), k_slide_speed * dt));
            self.set_rotation(platform::rotate_towards(self.rotation(), at.rotation(), k_slide_turn * dt));
            // Seated ends the step only once the driver is out too: a player quicker to the seat than
            // the driver to the door would otherwise drive off with the driver still aboard.
            if (stands_at(self, at.position()) && platform::rotations_equal(self.rotation(), at.rotation()) &&
                !driver_still_aboard()) {
                car_door_open_smoothness = false;
                if (!car_still_there()) {
                    open_door_only_when_there_is_Car();
                    return false;
                }
            }
        }
        platform::GameObject* seated = driver.get();
        platform::Transform* door_point = target.get();
        if (seated && seated->active_in_hierarchy() && door_point) {
            platform::Transform& d = seated->transform();
            // Thrown again every frame it still stands there while the seating goes on.
            if (stands_at(d, door_point->position())) {
                throw_driver_out(*seated);
            } else {
                d.set_position(
                    platform::move_towards(d.position(), door_point->position(), k_slide_speed * dt));
                if (auto* ragdoll = seated->get_component<ai::RagdollHelper>()) ragdoll->set_enabled(true);
                if (auto* animator = seated->get_component<platform::Animator>())
                    animator->set_bool("out_car", true);
                if (stands_at(d, door_point->position())) throw_driver_out(*seated);
            }
        }
    }
    swing(*door, door_open(), k_door_swing);
    return true;
}

bool Player_Tps_Controller::driver_still_aboard() const {
    const platform::GameObject* seated = driver.get();
    const traffic::main_car_ai_script* car = car_ai_get_components.get();
    return seated && car && target && seated->active_in_hierarchy() &&
           seated->transform().is_child_of(car->transform());
}

void Player_Tps_Controller::throw_driver_out(platform::GameObject& thrown) {
    auto* ragdoll = thrown.get_component<ai::RagdollHelper>();
    if (ragdoll) ragdoll->set_ragdolled(true);
    if (auto* health = thrown.get_component<ai::Generic_Health_System>()) health->health -= k_carjack_harm;
    if (auto* brain = thrown.get_component<ai::EnemySubscribe>()) ai::take_role_by_tag(*brain);
    if (auto* walker = thrown.get_component<platform::NavMeshAgent>()) walker->set_enabled(true);
    if (auto* brain = thrown.get_component<ai::EnemySubscribe>())
        brain->define_statically_target(&game_object());
    if (auto* animator = thrown.get_component<platform::Animator>())
        animator->set_bool("Sit_Idle_In_Car", false);
    thrown.transform().set_parent(nullptr);
    if (ragdoll) ragdoll->ragdoll_to_anim_with_time();
}

void Player_Tps_Controller::door_close_after_entry_step() {
    platform::GameObject* door = car_door.get();
    if (!door) return;
    swing(*door, platform::k_identity, k_door_shut_on_entry);
    if (!platform::rotations_equal(door->transform().local_rotation(), platform::k_identity)) return;
    if (traffic::main_car_ai_script* car = car_ai_get_components.get()) car->check_player = true;
    if (FreeLookCam* rig = free_look_cam_script.get()) {
        if (platform::GameObject* self = player_from_tag.get()) rig->SetTarget(&self->transform());
        rig->m_UpdateType = AbstractTargetFollower::FixedUpdate;
    }
    switch_camera_towards_car = true;
    car_door_close_smoothness = false;
    if (platform::NavMeshObstacle* obstacle = object_hit_obstacle_car_ai.get()) obstacle->set_enabled(false);
}

void Player_Tps_Controller::get_out_step() {
    platform::GameObject* door = car_door.get();
    if (door && platform::rotations_equal(door->transform().local_rotation(), door_open())) {
        if (platform::Transform* door_point = target.get()) {
            platform::Transform& self = transform();
            if (platform::GameObject* pivot = camera_pivot.get())
                pivot->transform().set_local_position(first_pos);
            if (FreeLookCam* rig = free_look_cam_script.get()) rig->SetTarget(&self);
            const float dt = platform::delta_time();
            self.set_position(
                platform::move_towards(self.position(), door_point->position(), k_slide_speed * dt));
            self.set_rotation(
                platform::rotate_towards(self.rotation(), door_point->rotation(), k_slide_turn * dt));
            if (stands_at(self, door_point->position()) &&
                platform::rotations_equal(self.rotation(), door_point->rotation()))
                get_out_of_car = false;
        }
    }
    if (traffic::main_car_ai_script* car = car_ai_get_components.get()) {
        car->check_player = false;
        car->BrakeApply_whenplayergetoutofcar();
    }
    if (door) swing(*door, door_open(), k_door_swing);
}

void Player_Tps_Controller::door_close_after_exit_step() {
    platform::GameObject* door = car_door.get();
    if (!door || platform::rotations_equal(door->transform().local_rotation(), platform::k_identity)) {
        close_door_outing_car = false;
        stand_up_out_of_car();
        transform().set_parent(nullptr);
        if (!door) return;
    }
    swing(*door, platform::k_identity, k_door_swing);
}
