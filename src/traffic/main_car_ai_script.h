#pragma once
// The city car: pooled traffic cars on waypoint rings, parked scenery cars, mission cars and police
// cars. The same component carries the player's driving once the player has taken the car, the car's
// health with its smoke and explosion, collision damage, the horn and the police officer's exit.
//
// Layout it expects: the root with this script, a rigid body and a navigation obstacle; body colliders
// two levels below the root, tagged like the car ("AI_Cars", or "Five_Star" for police); the groups and
// points named by the scene fields below.
//
//   main_car_ai_script.cpp            start-up, the switch-on reset, the per-frame loop, switch-off
//   main_car_ai_drive.cpp             touch input, drive and steer, engine sound
//   main_car_ai_path.cpp              waypoint check, path and chase steering, the camera despawn
//   main_car_ai_police.cpp            the chase's brake and the officer getting out
//   main_car_ai_wreck.cpp             smoke, explosion, the area blast, "time" and "deactive"
//   main_car_ai_collisions.cpp        crash damage, sounds and the crash effect
//   main_car_ai_horn.cpp              braking requests and the horn chain

#include <cstdint>
#include <string>
#include <vector>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"
#include "traffic/path_maker.h"

namespace platform {
class Collider;
struct Collision;
}  // namespace platform

namespace traffic {

class main_car_ai_script : public platform::Behaviour {
    BOROUGH_COMPONENT(main_car_ai_script)
public:
    // Tuning the drive and steer step multiplies into the forces (continuous forces, newtons).
    static constexpr float k_drive_factor = 400.0f;          // x horsepower x frame time
    static constexpr float k_brake_press = -250.0f;          // x |zVel|, along the car's up
    static constexpr float k_grip_factor = -140.0f;          // x xVel x tireGrip x frame time, along right
    static constexpr float k_down_force = -5000.0f;          // x |zVel| x frame time, along up
    static constexpr float k_turn_per_speed = 0.2f;          // turn limit per m/s of forward speed
    static constexpr float k_waypoint_reached = 3.0f;        // m
    static constexpr float k_police_brake_distance = 10.0f;  // m
    static constexpr float k_police_stuck_distance = 60.0f;  // m
    static constexpr float k_police_stop_speed = 1.0f;       // m/s
    static constexpr float k_officer_walk_speed = 3.0f;      // m/s towards the door point
    static constexpr float k_door_swing_speed = 300.0f;      // degrees/s
    static constexpr float k_door_open_yaw = 45.0f;          // local yaw of the open door, degrees
    static constexpr float k_player_trigger_radius = 3.0f;   // entry sphere while the player drives, m
    static constexpr float k_explosion_time_scale = 0.1f;
    static constexpr float k_slow_motion_seconds = 0.2f;  // game time before "time"
    static constexpr float k_wreck_seconds = 5.0f;        // after "time", before "deactive"
    static constexpr float k_debris_force = 2000.0f;
    static constexpr float k_debris_radius = 25.0f;
    static constexpr float k_blast_radius = 15.0f;
    static constexpr float k_blast_force = 200.0f;
    static constexpr float k_blast_force_radius = 5.0f;
    static constexpr float k_blast_car_force = 10.0f;
    static constexpr int k_blast_damage = 100;
    static constexpr float k_smoke_health = 10.0f;
    static constexpr float k_horn_first_delay = 1.0f;  // s after a brake request
    static constexpr float k_horn_second_delay = 5.0f;
    static constexpr float k_horn_repeat_delay = 12.0f;
    static constexpr float k_crash_damage_by_player = 5.0f;  // to the other car
    static constexpr float k_crash_damage = 10.0f;  // AI car against a car, any car against a building
    // Colliders the area blast can see at once; a denser neighbourhood is blasted in part.
    static constexpr int k_blast_capacity = 128;

    // --- fields, in the order the scene editor lists them
    bool mission_car = false;      // placed by a mission: never drives itself, not pooled at start
    bool environment_car = false;  // parked scenery: no driver, never drives itself
    bool isbrake = false;          // brake request: the AI throttle is 0 while set
    platform::Ref<platform::Transform> path_ref;          // the path being followed; written by the manager
    std::int32_t currentnode = 0;                         // node being driven to; written by the manager
    platform::Ref<platform::GameObject> Sensor_collider;  // the front sensor
    // Camera distance (m) beyond which a car goes back to the pool; the population manager copies its
    // car scan radius here at start.
    static inline std::int32_t radius_to_destroy_vehicle = 90;
    bool start_method_has_passed = false;  // the switch-on reset waits for the start-up
    platform::Ref<platform::Camera> cam;
    float inputY = 0.0f;  // throttle: 1, 0 or -1
    float inputX = 0.0f;  // steering input; the wheels turn by inputX x 33 degrees
    std::int32_t tiresOnGround = 0;
    std::int32_t FtiresOnGround = 0;
    std::int32_t BtiresOnGround = 0;
    float horsepower = 30.0f;  // current drive, steering and grip factors
    float steering = 40.0f;
    float tireGrip = 1.0f;
    float horsepower_save = 0.0f;  // the AI values, kept at start
    float steering_save = 0.0f;
    float tiregrip_save = 0.0f;
    float player_horse_power = 60.0f;  // the values while the player drives
    float player_steering = 60.0f;
    float player_tire_grip = 1.5f;
    platform::Ref<platform::GameObject> main_body_collider;  // its layer follows who is driving
    float xVel = 0.0f;                                       // sideways speed in the car's own frame, m/s
    float zVel = 0.0f;     // forward speed in the car's own frame, m/s; spins the wheels
    bool touchLB = false;  // wheel contact flags, written by wheel_script (always all four at once)
    bool touchLF = false;
    bool touchRB = false;
    bool touchRF = false;
    platform::Ref<platform::GameObject> Body;
    platform::Ref<platform::GameObject> Wheel_Meshes;
    platform::Ref<platform::GameObject> Wheel_Colliders;
    platform::Ref<platform::GameObject> Exploded_objects_parent;  // the debris, shown after the explosion
    float Car_health = 100.0f;  // shots and crashes take it down; wrecked at or below 0
    std::vector<platform::Ref<platform::GameObject>> all_exploding_objects;  // each with a rigid body
    std::vector<platform::Vec3> def_pos_for_exploded_objects;                // local, at start
    std::vector<platform::Ref<platform::RigidBody>> rigid_for_exploded_objects;
    bool explode_once = true;  // the explosion and the smoke each happen once per life
    bool car_health_smoke_bool = true;
    std::string tag_must = "Enemy";  // tag fragment of the characters the blast hurts
    platform::Ref<platform::GameObject> car_health_down_smoke;
    bool check_player = false;  // the player is driving this car (set and cleared by the player)
    bool police_car = false;
    // A police car placed to wait for the wanted level: it seats its officer at the start, with the
    // rest of the city, and then rests switched off until called out, rather than making the officer
    // (a whole character) in the middle of play.
    bool parked_until_called = false;
    bool once = false;  // the player's driving values are in force
    platform::Ref<platform::GameObject> center_of_mass;
    platform::Ref<platform::AudioSource> car_audio_source;  // engine (looping) and horn
    platform::Ref<platform::AudioSource> car_collision_audiosource;
    platform::AudioClip car_horn;
    platform::AudioClip car_collide_sound;    // against a car or a prop
    platform::AudioClip human_collide_sound;  // against a building
    // Entry sphere round the car; its child 1 is the door point where the player stands and where a
    // police officer walks to.
    platform::Ref<platform::GameObject> car_Trigger;
    float car_trigger_radius = 0.0f;
    platform::Ref<platform::GameObject> car_sit_transform;     // the driver's seat
    platform::Ref<platform::GameObject> car_door;              // hinge: identity shut, local yaw 45 open
    std::vector<platform::Ref<platform::GameObject>> Drivers;  // driver templates; empty: driverless
    platform::Ref<platform::GameObject> Driver;                // this car's driver copy
    platform::Ref<platform::GameObject> Player_Driver;         // the player seated in the car
    platform::Ref<ai::EnemySubscribe> driver_enemy_subscribe_script;
    platform::Ref<platform::Animator> driver_anim;
    platform::Ref<platform::RigidBody> driver_rigid;
    platform::Ref<platform::CapsuleCollider> driver_capsule;
    platform::Ref<platform::NavMeshAgent> driver_agent;
    platform::Ref<ai::Generic_Health_System> driver_health_system;
    platform::Ref<platform::GameObject> collision_particle;  // crash effect; child 0 holds the particle
    platform::Ref<platform::ParticleEffect> particle_for_collision;
    platform::Ref<Path_maker> path;
    platform::Ref<platform::RigidBody> car_rigidbody;
    float car_speed_axis = 0.0f;  // the player's steering ramp, -1 .. 1
    std::int32_t rand_numb_generator_for_driver = 0;
    platform::Ref<platform::Transform> target;           // the player
    platform::Ref<platform::Transform> police_idle_pos;  // child 1 of car_Trigger
    bool not_more_police = false;                        // the officer has left the police car
    bool pause_once = false;                             // frozen by the pause
    // The chase's drive, put in `horsepower` every frame of a police car's chase: 90 on the scale of a
    // 30-horsepower traffic car; the police prefab sets it on its own cars' scale.
    float police_horsepower = 90.0f;

    // --- engine callbacks
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void late_update() override;
    void on_collision_enter(const platform::Collision& collision) override;

    // --- called by others
    // Brake request from the front sensor: brake, and honk 1 s later; a player-driven car ignores it.
    void BrakeApply();
    // Clears the brake request unless the player drives.
    void No_Brake();
    // The player has got out: unless the player drives, brake and put the engine's pitch back to 1.
    void BrakeApply_whenplayergetoutofcar();
    void Check_Waypoint_Distance();
    void Steer_Method_AI();
    void Police_steer_method_ai();

    // --- the loop's steps
    void GetInput();
    void Accelerate_steer_mechanics();
    void engine_sound();
    void police_mechanics();
    void police_out_of_car_mechanics();
    void police_car_destroy();
    void Explode();
    void Blast_surrounding_effect();

    // --- delayed calls, by name
    void repeat_horn();
    void repeat_horn2();
    void time();
    void deactive();

    static void declare(auto& t) {
        t.field("mission_car", &main_car_ai_script::mission_car);
        t.field("environment_car", &main_car_ai_script::environment_car);
        t.field("isbrake", &main_car_ai_script::isbrake);
        t.field("path_ref", &main_car_ai_script::path_ref);
        t.field("currentnode", &main_car_ai_script::currentnode);
        t.field("Sensor_collider", &main_car_ai_script::Sensor_collider);
        t.field("start_method_has_passed", &main_car_ai_script::start_method_has_passed);
        t.field("cam", &main_car_ai_script::cam);
        t.field("inputY", &main_car_ai_script::inputY);
        t.field("inputX", &main_car_ai_script::inputX);
        t.field("tiresOnGround", &main_car_ai_script::tiresOnGround);
        t.field("FtiresOnGround", &main_car_ai_script::FtiresOnGround);
        t.field("BtiresOnGround", &main_car_ai_script::BtiresOnGround);
        t.field("horsepower", &main_car_ai_script::horsepower);
        t.field("steering", &main_car_ai_script::steering);
        t.field("tireGrip", &main_car_ai_script::tireGrip);
        t.field("horsepower_save", &main_car_ai_script::horsepower_save);
        t.field("steering_save", &main_car_ai_script::steering_save);
        t.field("tiregrip_save", &main_car_ai_script::tiregrip_save);
        t.field("player_horse_power", &main_car_ai_script::player_horse_power);
        t.field("player_steering", &main_car_ai_script::player_steering);
        t.field("player_tire_grip", &main_car_ai_script::player_tire_grip);
        t.field("main_body_collider", &main_car_ai_script::main_body_collider);
        t.field("xVel", &main_car_ai_script::xVel);
        t.field("zVel", &main_car_ai_script::zVel);
        t.field("touchLB", &main_car_ai_script::touchLB);
        t.field("touchLF", &main_car_ai_script::touchLF);
        t.field("touchRB", &main_car_ai_script::touchRB);
        t.field("touchRF", &main_car_ai_script::touchRF);
        t.field("Body", &main_car_ai_script::Body);
        t.field("Wheel_Meshes", &main_car_ai_script::Wheel_Meshes);
        t.field("Wheel_Colliders", &main_car_ai_script::Wheel_Colliders);
        t.field("Exploded_objects_parent", &main_car_ai_script::Exploded_objects_parent);
        t.field("Car_health", &main_car_ai_script::Car_health);
        t.field("all_exploding_objects", &main_car_ai_script::all_exploding_objects);
        t.field("def_pos_for_exploded_objects", &main_car_ai_script::def_pos_for_exploded_objects);
        t.field("rigid_for_exploded_objects", &main_car_ai_script::rigid_for_exploded_objects);
        t.field("explode_once", &main_car_ai_script::explode_once);
        t.field("car_health_smoke_bool", &main_car_ai_script::car_health_smoke_bool);
        t.field("tag_must", &main_car_ai_script::tag_must);
        t.field("car_health_down_smoke", &main_car_ai_script::car_health_down_smoke);
        t.field("check_player", &main_car_ai_script::check_player);
        t.field("police_car", &main_car_ai_script::police_car);
        t.field("parked_until_called", &main_car_ai_script::parked_until_called);
        t.field("once", &main_car_ai_script::once);
        t.field("center_of_mass", &main_car_ai_script::center_of_mass);
        t.field("car_audio_source", &main_car_ai_script::car_audio_source);
        t.field("car_collision_audiosource", &main_car_ai_script::car_collision_audiosource);
        t.field("car_horn", &main_car_ai_script::car_horn);
        t.field("car_collide_sound", &main_car_ai_script::car_collide_sound);
        t.field("human_collide_sound", &main_car_ai_script::human_collide_sound);
        t.field("car_Trigger", &main_car_ai_script::car_Trigger);
        t.field("car_trigger_radius", &main_car_ai_script::car_trigger_radius);
        t.field("car_sit_transform", &main_car_ai_script::car_sit_transform);
        t.field("car_door", &main_car_ai_script::car_door);
        t.field("Drivers", &main_car_ai_script::Drivers);
        t.field("Driver", &main_car_ai_script::Driver);
        t.field("Player_Driver", &main_car_ai_script::Player_Driver);
        t.field("driver_enemy_subscribe_script", &main_car_ai_script::driver_enemy_subscribe_script);
        t.field("driver_anim", &main_car_ai_script::driver_anim);
        t.field("driver_rigid", &main_car_ai_script::driver_rigid);
        t.field("driver_capsule", &main_car_ai_script::driver_capsule);
        t.field("driver_agent", &main_car_ai_script::driver_agent);
        t.field("driver_health_system", &main_car_ai_script::driver_health_system);
        t.field("collision_particle", &main_car_ai_script::collision_particle);
        t.field("particle_for_collision", &main_car_ai_script::particle_for_collision);
        t.field("path", &main_car_ai_script::path);
        t.field("car_rigidbody", &main_car_ai_script::car_rigidbody);
        t.field("car_speed_axis", &main_car_ai_script::car_speed_axis);
        t.field("rand_numb_generator_for_driver", &main_car_ai_script::rand_numb_generator_for_driver);
        t.field("target", &main_car_ai_script::target);
        t.field("police_idle_pos", &main_car_ai_script::police_idle_pos);
        t.field("not_more_police", &main_car_ai_script::not_more_police);
        t.field("pause_once", &main_car_ai_script::pause_once);
        t.field("police_horsepower", &main_car_ai_script::police_horsepower);
        t.operation("BrakeApply", &main_car_ai_script::BrakeApply);
        t.operation("No_Brake", &main_car_ai_script::No_Brake);
        t.operation("BrakeApply_whenplayergetoutofcar",
                    &main_car_ai_script::BrakeApply_whenplayergetoutofcar);
        t.operation("Check_Waypoint_Distance", &main_car_ai_script::Check_Waypoint_Distance);
        t.operation("Steer_Method_AI", &main_car_ai_script::Steer_Method_AI);
        t.operation("Police_steer_method_ai", &main_car_ai_script::Police_steer_method_ai);
        t.operation("repeat_horn", &main_car_ai_script::repeat_horn);
        t.operation("repeat_horn2", &main_car_ai_script::repeat_horn2);
        t.operation("time", &main_car_ai_script::time);
        t.operation("deactive", &main_car_ai_script::deactive);
    }

private:
    // The slow motion this car started is still waiting for its "time" call.
    bool slow_motion_pending() const;
    void restore_normal_time() const;
    void seat_driver();
    void cache_driver_components();
    void apply_player_values();
    void restore_ai_values();
    platform::Transform* node_at(std::int32_t index) const;
    void steer_towards(platform::Vec3 world_point);
    // One crash per struck object: a car's several colliders meeting the same car or building within
    // this window count once.
    bool first_contact_with(platform::GameObject& struck);
    static constexpr double k_crash_repeat_seconds = 0.5;
    platform::Ref<platform::GameObject> last_struck_;
    bool seat_pose_pending_ = false;
    double last_struck_at_ = -1.0;
};

// The car a collider belongs to: the nearest object at or above it carrying the script, so parked
// cars under a parent and colliders on the root are found as well as the usual body colliders.
main_car_ai_script* car_of(const platform::Collider& collider);

}  // namespace traffic
