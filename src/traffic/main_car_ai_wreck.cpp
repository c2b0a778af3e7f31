// The wreck: the explosion with its slow motion and area blast, the return to normal time ("time"),
// and the clean-up that sends the car back to the pool ("deactive").

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "ai/ragdoll_helper.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "player/player_tps_controller.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {
namespace {

void set_active(platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->set_active(active);
}

void start_ragdoll(platform::GameObject& object) {
    if (auto* ragdoll = object.get_component<ai::RagdollHelper>()) ragdoll->set_ragdolled(true);
}

void end_ragdoll(platform::GameObject& object) {
    if (auto* ragdoll = object.get_component<ai::RagdollHelper>()) ragdoll->set_ragdolled(false);
}

// Looks at direct children only and judges each by its own active flag, so a hidden occupant of
// the seat is passed over. Null means there is no seat or nobody visible in it.
platform::GameObject* first_active_child(const platform::GameObject* seat) {
    if (!seat) return nullptr;
    for (platform::Transform* child : seat->transform().children())
        if (child->game_object().active_self()) return &child->game_object();
    return nullptr;
}

}  // namespace

// The queued "time" call itself is the state: this is true from Explode until that call runs, with
// no separate flag to keep in step.
bool main_car_ai_script::slow_motion_pending() const {
    return is_invoking("time");
}

void main_car_ai_script::restore_normal_time() const {
    platform::set_time_scale_with_physics_step(1.0f);
}

// Swaps the whole car for its debris, slows the game and queues "time", which later queues
// "deactive". The root goes kinematic first so that the wreck stays where it blew up.
void main_car_ai_script::Explode() {
    if (platform::RigidBody* body = car_rigidbody.get()) body->set_is_kinematic(true);
    set_active(Exploded_objects_parent, true);
    set_active(Body, false);
    set_active(Wheel_Meshes, false);
    set_active(Wheel_Colliders, false);

    platform::set_time_scale_with_physics_step(k_explosion_time_scale);

    // A player at the wheel is left out here; time() deals with them once normal speed is back.
    if (platform::GameObject* driver = Driver.get(); driver && !check_player) {
        if (ai::Generic_Health_System* health = driver_health_system.get())
            health->health_system_ai_ragdoll(k_blast_damage);
        start_ragdoll(*driver);
    }

    // The delay runs in game time, which now passes at a tenth of its normal rate: 0.2 s at scale
    // 0.1 lasts about 2 s for the person playing.
    invoke("time", k_slow_motion_seconds);

    const platform::Vec3 centre = transform().position();
    for (const platform::Ref<platform::RigidBody>& piece : rigid_for_exploded_objects) {
        platform::RigidBody* body = piece.get();
        if (!body) continue;
        // A kinematic body does not respond to forces, so each piece has to be released before the
        // push. deactive() freezes the pieces again.
        body->set_is_kinematic(false);
        body->add_explosion_force(k_debris_force, centre, k_debris_radius);
    }
    Blast_surrounding_effect();
}

// The search reaches 15 m while the push is given a radius of 5 m, so being hurt does not depend
// on being pushed: a character 10 m away still goes limp and takes 100 damage.
void main_car_ai_script::Blast_surrounding_effect() {
    std::array<platform::Collider*, k_blast_capacity> found{};
    const platform::Vec3 centre = transform().position();
    const int count = platform::overlap_sphere(centre, k_blast_radius, std::span<platform::Collider*>(found),
                                               platform::k_all_layers);
    // A character or a car with several colliders in range is struck once.
    std::array<const platform::GameObject*, k_blast_capacity> struck{};
    int struck_count = 0;
    // Returns true the first time an object is seen and records it. Each collider found adds at
    // most one entry and both arrays have the same capacity, so the list cannot overflow.
    auto first_strike = [&](const platform::GameObject& object) {
        const auto end = struck.begin() + struck_count;
        if (std::find(struck.begin(), end, &object) != end) return false;
        struck[static_cast<std::size_t>(struck_count++)] = &object;
        return true;
    };

    for (int i = 0; i < count; ++i) {
        platform::Collider* collider = found[static_cast<std::size_t>(i)];
        if (!collider) continue;
        platform::GameObject& object = collider->game_object();
        const std::string& tag = object.tag();
        // A substring match, so a longer tag that contains the fragment counts too. The later
        // branches need the exact tag.
        if (tag.find(tag_must) != std::string::npos) {
            auto* body = object.get_component<platform::RigidBody>();
            // The body is tested first, so an object without one is skipped and never recorded as
            // struck.
            if (!body || !first_strike(object)) continue;
            body->add_explosion_force(k_blast_force, centre, k_blast_force_radius);
            start_ragdoll(object);
            if (auto* health = object.get_component<ai::Generic_Health_System>())
                health->health_system_ai_ragdoll(k_blast_damage);
        } else if (tag == "Player") {
            if (!first_strike(object)) continue;
            if (auto* body = object.get_component<platform::RigidBody>())
                body->add_explosion_force(k_blast_force, centre, k_blast_force_radius);
            start_ragdoll(object);
            Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get();
            const float left = player ? player->player_health_functionality(k_blast_damage) : 0.0f;
            // The player gets up again only with health left. With no controller, `left` stays 0
            // and the ragdoll stays on.
            if (left > 0.0f) end_ragdoll(object);
        } else if (tag == "AI_Cars") {
            // The tag is read from the collider's object but the rigid body from the root, so
            // strikes are recorded by root: three body colliders of one car give one push.
            platform::GameObject& root = object.transform().root().game_object();
            auto* body = root.get_component<platform::RigidBody>();
            if (!body || !first_strike(root)) continue;
            body->add_explosion_force(k_blast_car_force, centre, k_blast_force_radius);
        }
    }
}

// Runs by name from the call queued in Explode. Normal speed returns first, so the wait queued at
// the end is 5 s at full speed.
void main_car_ai_script::time() {
    restore_normal_time();
    set_active(car_health_down_smoke, false);
    if (check_player) {
        if (platform::GameObject* seated = first_active_child(car_sit_transform.get())) {
            if (auto* player = seated->get_component<Player_Tps_Controller>())
                player->player_things_recover_after_blast();
            start_ragdoll(*seated);
            Player_Tps_Controller* controller = Player_Tps_Controller::tps_controller.get();
            const float left = controller ? controller->player_health_functionality(k_blast_damage) : 0.0f;
            if (left > 0.0f) end_ragdoll(*seated);
            // The player must leave the seat before deactive() switches the car's root off, or
            // they would be switched off along with it.
            seated->transform().set_parent(nullptr);
        }
    }
    invoke("deactive", k_wreck_seconds);
}

// Puts the debris back for the next explosion. The three lists are matched by index, and each is
// checked for length because a piece may lack a stored position or a body.
void main_car_ai_script::deactive() {
    for (std::size_t i = 0; i < all_exploding_objects.size(); ++i) {
        platform::GameObject* piece = all_exploding_objects[i].get();
        if (!piece) continue;
        platform::Transform& t = piece->transform();
        if (i < def_pos_for_exploded_objects.size()) t.set_local_position(def_pos_for_exploded_objects[i]);
        // The piece takes its parent's own local rotation, as the wreck always has; the debris holder
        // sits unrotated in the car, so the pieces come back square.
        if (const platform::Transform* holder = t.parent()) t.set_local_rotation(holder->local_rotation());
        if (i < rigid_for_exploded_objects.size()) {
            if (platform::RigidBody* body = rigid_for_exploded_objects[i].get()) body->set_is_kinematic(true);
        }
    }
    game_object().set_active(false);
}

}  // namespace traffic
