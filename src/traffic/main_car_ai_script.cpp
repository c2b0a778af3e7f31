/*
 * Carries a city car from start-up through each switch-on to the per-frame choice of who drives
 * it. start caches references, copies a driver, saves the AI driving values and may switch the car
 * off. on_enable does nothing until start has set start_method_has_passed; after that it resets
 * health, visible parts and driver. late_update deals with pause, damage and wheel contacts first,
 * then takes one branch: player, mission or environment, police, or path following. Input must be
 * set before Accelerate_steer_mechanics turns it into forces, and once records that the player's
 * driving values have been applied.
 */
#include "traffic/main_car_ai_script.h"

#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/math/random.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "player/pause_functionality.h"

namespace traffic {
namespace {

// Counted from 0, so reordering the children of car_Trigger changes where the officer steps out.
constexpr int k_door_point_child = 1;  // of car_Trigger

// A layer name that yields a negative index leaves the object on its present layer.
void set_layer_by_name(platform::GameObject* object, const char* layer) {
    if (!object) return;
    if (const int index = platform::engine().layers().index(layer); index >= 0) object->set_layer(index);
}

// Turns the car about its up axis only, so a point above or below it never tips the car.
void face_point(platform::Transform& car, platform::Vec3 point) {
    // For a car at (0, 2, 0) and a point at (3, 5, 4), this leaves (3, 0, 4). A point straight
    // above leaves no direction, which is why the current rotation is passed along as the
    // fallback.
    platform::Vec3 along = point - car.position();
    along.y = 0.0f;
    car.set_rotation(platform::look_rotation_or(along, car.rotation()));
}

}  // namespace

// Climbs from the collider's own object towards the root and returns the nearest car script, or
// null if there is none. Collisions rely on this to charge damage to the right car and to ignore
// contact between a car and its own colliders.
main_car_ai_script* car_of(const platform::Collider& collider) {
    for (platform::Transform* t = &collider.transform(); t; t = t->parent())
        if (auto* car = t->game_object().get_component<main_car_ai_script>()) return car;
    return nullptr;
}

// --- start-up

void main_car_ai_script::start() {
    car_rigidbody = get_component<platform::RigidBody>();
    if (platform::RigidBody* body = car_rigidbody.get(); body && center_of_mass)
        body->set_center_of_mass(center_of_mass->transform().local_position());
    if (platform::GameObject* effect = collision_particle.get()) {
        if (platform::Transform* holder = effect->transform().child(0))
            particle_for_collision = holder->game_object().get_component<platform::ParticleEffect>();
    }
    // From here on a switch-on performs the full reset. It must be set before this method may
    // switch the car off at its end.
    start_method_has_passed = true;
    cam = platform::main_camera();
    platform::GameObject* player = platform::find_with_tag("Player");
    target = player ? &player->transform() : nullptr;

    const bool five_star = compare_tag("Five_Star");
    if (five_star && target) face_point(transform(), target->position());

    // The radius is kept because apply_player_values overwrites it and restore_ai_values needs it
    // back.
    if (platform::GameObject* entry = car_Trigger.get()) {
        if (const auto* sphere = entry->get_component<platform::SphereCollider>())
            car_trigger_radius = sphere->radius();
        police_idle_pos = entry->transform().child(k_door_point_child);
    }
    def_pos_for_exploded_objects.clear();
    rigid_for_exploded_objects.clear();
    def_pos_for_exploded_objects.reserve(all_exploding_objects.size());
    rigid_for_exploded_objects.reserve(all_exploding_objects.size());
    // Both lists stay index for index with all_exploding_objects: an empty slot still adds a zero
    // position and a null body.
    for (const platform::Ref<platform::GameObject>& piece : all_exploding_objects) {
        platform::GameObject* object = piece.get();
        def_pos_for_exploded_objects.push_back(object ? object->transform().local_position()
                                                      : platform::Vec3(0.0f));
        rigid_for_exploded_objects.emplace_back(object ? object->get_component<platform::RigidBody>()
                                                       : nullptr);
    }

    // An empty template list leaves a driverless car, which every driver step already allows for.
    const int kinds = static_cast<int>(Drivers.size());
    rand_numb_generator_for_driver = kinds > 0 ? platform::random_range_int(0, kinds) : 0;
    const platform::GameObject* chosen =
        kinds > 0 ? Drivers[static_cast<std::size_t>(rand_numb_generator_for_driver)].get() : nullptr;
    platform::GameObject* seat = car_sit_transform.get();
    if (!environment_car && chosen && seat) {
        platform::GameObject& copy =
            platform::instantiate(*chosen, seat->transform().position(), platform::k_identity);
        Driver = &copy;
        // A Five_Star car can stay active after start, so its driver is seated here without
        // waiting for seat_driver. Other drivers stay switched off until the car's next switch-on
        // seats them.
        if (five_star) {
            copy.transform().set_position_and_rotation(seat->transform().position(),
                                                       seat->transform().rotation());
            copy.transform().set_parent(&seat->transform());
            copy.set_active(true);
            set_layer_by_name(main_body_collider.get(), "five_star_cop");
        } else {
            copy.set_active(false);
        }
        cache_driver_components();
    }

    // Saved before late_update can overwrite them with player or police values; restore_ai_values
    // reads these copies.
    horsepower_save = horsepower;
    steering_save = steering;
    tiregrip_save = tireGrip;
    inputY = 0.0f;
    xVel = 0.0f;
    zVel = 0.0f;

    // Pooled traffic rests switched off until the population manager places it, a parked police car
    // until the wanted level calls it out.
    if ((!five_star && !mission_car && !environment_car) || parked_until_called)
        game_object().set_active(false);
}

// Must run after Driver is assigned. A component the driver lacks is stored as null, and the
// seating and police steps test for that before use.
void main_car_ai_script::cache_driver_components() {
    platform::GameObject* driver = Driver.get();
    if (!driver) return;
    driver_enemy_subscribe_script = driver->get_component<ai::EnemySubscribe>();
    driver_anim = driver->get_component<platform::Animator>();
    driver_rigid = driver->get_component<platform::RigidBody>();
    driver_capsule = driver->get_component<platform::CapsuleCollider>();
    driver_agent = driver->get_component<platform::NavMeshAgent>();
    driver_health_system = driver->get_component<ai::Generic_Health_System>();
}

// --- switch-on reset

void main_car_ai_script::on_enable() {
    if (!start_method_has_passed) return;
    Car_health = 100.0f;
    if (platform::RigidBody* body = car_rigidbody.get()) body->set_is_kinematic(false);
    if (platform::GameObject* debris = Exploded_objects_parent.get()) debris->set_active(false);
    if (platform::GameObject* o = Body.get()) o->set_active(true);
    if (platform::GameObject* o = Wheel_Meshes.get()) o->set_active(true);
    if (platform::GameObject* o = Wheel_Colliders.get()) o->set_active(true);
    // Re-arms the explosion and the smoke, which late_update lets happen once per switch-on.
    explode_once = true;
    car_health_smoke_bool = true;
    check_player = false;

    if (Driver) seat_driver();
    isbrake = false;

    if (environment_car) return;
    if (police_car) {
        if (platform::GameObject* sensor = Sensor_collider.get()) sensor->set_active(false);
        set_layer_by_name(main_body_collider.get(), "five_star_cop");
        return;
    }
    // Looked up at every switch-on, so a changed path_ref takes effect when the car is reused.
    path = path_ref ? path_ref->game_object().get_component<Path_maker>() : nullptr;
    // node_at wraps the index: on a path of 5 nodes with currentnode 4, index 5 becomes node 0.
    // With no path the car keeps its rotation.
    if (platform::Transform* next = node_at(currentnode + 1)) face_point(transform(), next->position());
}

// Undoes what police_out_of_car_mechanics does to an officer: he is parented to the seat again,
// made kinematic, and his capsule and agent are switched off so that neither physics nor
// navigation pulls him from the seat. types_of_ai is set before the driver is switched on, so it
// is already in place when he wakes.
void main_car_ai_script::seat_driver() {
    platform::GameObject* driver = Driver.get();
    platform::GameObject* seat = car_sit_transform.get();
    if (!driver || !seat) return;
    driver->transform().set_position_and_rotation(seat->transform().position(), seat->transform().rotation());
    driver->transform().set_parent(&seat->transform());
    if (ai::EnemySubscribe* brain = driver_enemy_subscribe_script.get())
        brain->types_of_ai = ai::AI_Types::Sit_in_car;
    driver->set_active(true);
    if (ai::EnemySubscribe* brain = driver_enemy_subscribe_script.get())
        brain->ai_behaviour_action = ai::AI_Behaviour_Actions::Sit_Car;
    // A driver seated for the first time wakes only after this car's own switch-on, so its animator
    // takes the seated pose on the car's first frame.
    seat_pose_pending_ = true;
    if (platform::RigidBody* body = driver_rigid.get()) body->set_is_kinematic(true);
    if (platform::CapsuleCollider* capsule = driver_capsule.get()) capsule->set_enabled(false);
    if (platform::NavMeshAgent* agent = driver_agent.get()) agent->set_enabled(false);
    if (ai::Generic_Health_System* health = driver_health_system.get()) health->health = 100;
}

// --- switch-off

void main_car_ai_script::on_disable() {
    // A wreck leaving the city in its slow motion must not leave the whole game slowed: normal time
    // comes back now, as its pending "time" call would have brought it.
    if (slow_motion_pending()) restore_normal_time();
}

// The same restore for a car that is destroyed, as police_car_destroy does.
void main_car_ai_script::on_destroy() {
    if (slow_motion_pending()) restore_normal_time();
}

// --- the per-frame loop, after every update

void main_car_ai_script::late_update() {
    if (seat_pose_pending_) {
        seat_pose_pending_ = false;
        if (platform::Animator* anim = driver_anim.get()) anim->set_bool("Sit_Idle_In_Car", true);
    }
    platform::RigidBody* body = car_rigidbody.get();
    if (Pause_functionality::pause) {
        // Holds the body still while paused; the return below also skips damage, input and forces.
        if (body) body->set_is_kinematic(true);
        pause_once = true;
        return;
    }
    // pause_once limits the release to the first frame after a pause, so a kinematic state set
    // elsewhere is not overwritten every frame.
    if (pause_once) {
        if (body) body->set_is_kinematic(false);
        pause_once = false;
    }

    // The smoke and the explosion never share a frame: a wreck smokes first.
    if (Car_health <= k_smoke_health && car_health_smoke_bool) {
        car_health_smoke_bool = false;
        if (platform::GameObject* smoke = car_health_down_smoke.get()) {
            smoke->set_active(true);
            if (auto* effect = smoke->get_component<platform::ParticleEffect>()) effect->play();
        }
    } else if (Car_health <= 0.0f && explode_once) {
        // Cleared before the call, so later frames at zero health or below do not explode the car
        // again.
        explode_once = false;
        Explode();
    }

    // Each touching wheel counts 1: both front wheels and the left back one give 2, 1 and 3 in
    // all. That is below the 4 needed for grip, so Accelerate_steer_mechanics applies its falling
    // force instead.
    FtiresOnGround = static_cast<int>(touchLF) + static_cast<int>(touchRF);
    BtiresOnGround = static_cast<int>(touchLB) + static_cast<int>(touchRB);
    tiresOnGround = FtiresOnGround + BtiresOnGround;

    // Tested first, so a player at the wheel overrides the mission, environment and police roles.
    // engine_sound comes last because it reads the zVel that Accelerate_steer_mechanics has just
    // measured.
    if (check_player) {
        if (!once) apply_player_values();
        GetInput();
        Accelerate_steer_mechanics();
        engine_sound();
        return;
    }
    // These cars get no throttle or steering target here, but grip and gravity forces still act on
    // them.
    if (mission_car || environment_car) {
        inputY = 0.0f;
        Accelerate_steer_mechanics();
        return;
    }
    if (police_car) {
        // Once the officer has left, the car is no longer driven; a Five_Star car then waits to be
        // destroyed.
        if (not_more_police) {
            if (compare_tag("Five_Star")) police_car_destroy();
            return;
        }
        inputY = isbrake ? 0.0f : 1.0f;
        // Set every frame, which also replaces the horsepower a player may have left behind.
        horsepower = police_horsepower;
        police_mechanics();
        Police_steer_method_ai();
        Accelerate_steer_mechanics();
        // Lets apply_player_values run again if a player takes this car later.
        once = false;
        return;
    }
    // Still true after a player has driven, even if the car was switched off and on in between, so
    // the AI values return before it drives on.
    if (once) {
        restore_ai_values();
        once = false;
    }
    inputY = isbrake ? 0.0f : 1.0f;
    // Runs before the steering, so a node reached in this frame already makes the car steer at the
    // following one.
    Check_Waypoint_Distance();
    // The waypoint check may have sent the car back to the pool.
    if (!game_object().active_in_hierarchy()) return;
    Steer_Method_AI();
    Accelerate_steer_mechanics();
}

// Runs once per takeover, guarded by once, and overwrites the values that start saved.
void main_car_ai_script::apply_player_values() {
    if (platform::GameObject* entry = car_Trigger.get()) {
        if (auto* sphere = entry->get_component<platform::SphereCollider>())
            sphere->set_radius(k_player_trigger_radius);
    }
    horsepower = player_horse_power;
    steering = player_steering;
    tireGrip = player_tire_grip;
    // Freed from its parent and made non-kinematic so that the driving forces can move it.
    if (environment_car) {
        transform().set_parent(nullptr);
        if (platform::RigidBody* body = car_rigidbody.get()) body->set_is_kinematic(false);
    }
    // Leaves the five_star_cop layer while a player drives; on_enable puts a police car back on
    // it.
    if (police_car) set_layer_by_name(main_body_collider.get(), "Enemy");
    Player_Driver = nullptr;
    if (platform::GameObject* seat = car_sit_transform.get()) {
        // The first active child of the seat is taken as the driver; with none, Player_Driver
        // stays null.
        for (platform::Transform* child : seat->transform().children()) {
            if (child->game_object().active_self()) {
                Player_Driver = &child->game_object();
                break;
            }
        }
    }
    once = true;
}

void main_car_ai_script::restore_ai_values() {
    horsepower = horsepower_save;
    steering = steering_save;
    tireGrip = tiregrip_save;
    if (platform::GameObject* entry = car_Trigger.get()) {
        if (auto* sphere = entry->get_component<platform::SphereCollider>())
            sphere->set_radius(car_trigger_radius);
    }
}

}  // namespace traffic
