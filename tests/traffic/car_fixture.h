/*
 * Builds the scene that the car tests share: a tagged camera and player, cars put together part by
 * part, and rings of path nodes. The CarTest constructor sets the time scale, camera and player;
 * make_car then creates a car's objects, adds the script and fills in its references, and hands
 * back pointers to the parts. The test steps frames after that, so the script meets its first
 * frame with those references in place.
 */
#pragma once
// A city car built from code as the prefabs lay it out: the root with the script and a rigid body,
// body colliders two levels below it, the seat, the door, the entry sphere with its door point, debris
// and smoke. No wheels: tests set the contact flags themselves.

#include <string>
#include <vector>

#include "ai/generic_health_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/time.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/particle_effect.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/path_builder.h"
#include "traffic/path_maker.h"

namespace car_test {

using platform::Vec3;
using traffic::main_car_ai_script;

// Plain pointers into the scene, which owns the objects. They dangle once the car is destroyed, so
// a test that expects that must hold a platform::Ref instead.
struct BuiltCar {
    platform::GameObject* root = nullptr;
    main_car_ai_script* car = nullptr;
    platform::RigidBody* body = nullptr;
    platform::GameObject* shell = nullptr;  // "Body"
    platform::GameObject* seat = nullptr;
    platform::GameObject* door = nullptr;
    platform::GameObject* door_point = nullptr;
    platform::GameObject* debris = nullptr;  // the debris holder
    platform::GameObject* piece = nullptr;   // its one piece
    platform::GameObject* smoke = nullptr;
};

// The defaults give an ordinary traffic car without drivers. Gravity is off, so a car keeps its
// height without a road under it. The drivers listed here are templates, not the objects that end
// up on the seat.
struct CarOptions {
    std::string tag = "AI_Cars";
    bool mission = false;
    bool police = false;
    std::vector<platform::GameObject*> drivers{};
    float mass = 1000.0f;
    bool gravity = false;
};

class CarTest : public physics_test::PhysicsTest {
protected:
    CarTest() {
        // The time scale is global and an exploding car lowers it, so it is put back to normal
        // both before and after each test.
        platform::set_time_scale_with_physics_step(1.0f);
        platform::GameObject& eye = object("Main Camera", Vec3(0.0f, 2.0f, 0.0f));
        eye.set_tag("MainCamera");
        camera = &eye.add_component<platform::Camera>();
        // 30 m behind the origin: a police car placed at z = -24 is then 6 m from the player,
        // inside the 10 m at which it stops.
        player = &object("Player", Vec3(0.0f, 0.0f, -30.0f));
        player->set_tag("Player");
        // A static shared by all cars, so it is set anew for each test. With 90, cars 50 m from
        // the camera stay and cars 150 m away are removed.
        main_car_ai_script::radius_to_destroy_vehicle = 90;
    }
    ~CarTest() override { platform::set_time_scale_with_physics_step(1.0f); }

    // A switched-off driver template with a health system, as a car copies its drivers from.
    platform::GameObject& mortal_driver_template(const std::string& name,
                                                 const std::string& tag = "Untagged") {
        platform::GameObject& driver = object(name, Vec3(0.0f));
        driver.set_tag(tag);
        driver.add_component<ai::Generic_Health_System>();
        driver.set_active(false);
        return driver;
    }

    // Each part is placed at the car's position plus an offset, so the layout is the same wherever
    // the car is built.
    BuiltCar make_car(const std::string& name, Vec3 at, const CarOptions& o = {}) {
        BuiltCar c;
        c.root = &object(name, at);
        c.root->set_tag(o.tag);
        c.body = &body(*c.root, o.mass, o.gravity);
        c.body->set_drag(0.0f);
        c.body->set_angular_drag(0.0f);
        c.shell = &object("Body", at, &c.root->transform());
        // These two must be the first children of the shell, because main_body_collider is looked
        // up below as child 0. They overlap fully, so whatever hits the car can touch more than
        // one collider.
        for (const char* part : {"main_body_collider", "cabin_collider"}) {
            platform::GameObject& collider =
                box(part, at + Vec3(0.0f, 0.7f, 0.0f), Vec3(1.8f, 0.7f, 4.2f), &c.shell->transform());
            collider.set_tag(o.tag);
        }
        c.door = &object("car_door", at + Vec3(-0.9f, 0.9f, 0.6f), &c.shell->transform());
        c.seat = &object("car_sit_transform", at + Vec3(-0.4f, 0.4f, 0.0f), &c.root->transform());
        platform::GameObject& entry = sphere("car_Trigger", at, 2.2f, &c.root->transform());
        entry.get_component<platform::Collider>()->set_is_trigger(true);
        entry.set_tag("car_sit_trigger");
        object("entry_look_point", at + Vec3(0.0f, 1.2f, 0.0f), &entry.transform());
        // The second child of the entry sphere; after start-up the script's police_idle_pos is
        // expected to be this transform.
        c.door_point = &object("door_point", at + Vec3(-1.6f, 0.0f, 0.6f), &entry.transform());
        c.debris = &object("Exploded_objects_parent", at, &c.root->transform());
        c.piece =
            &box("debris_0", at + Vec3(0.5f, 1.0f, 1.2f), Vec3(0.6f, 0.1f, 0.6f), &c.debris->transform());
        // Kinematic, so the piece keeps its place in the holder until the explosion lets it go.
        body(*c.piece, 1.0f, false).set_is_kinematic(true);
        c.debris->set_active(false);
        c.smoke = &object("smoke", at + Vec3(0.0f, 1.0f, 1.8f), &c.root->transform());
        c.smoke->add_component<platform::ParticleEffect>().loop = true;
        c.smoke->set_active(false);

        c.car = &c.root->add_component<main_car_ai_script>();
        // The references are filled in before any frame is stepped; a part added to the car needs
        // its field set here as well.
        main_car_ai_script& s = *c.car;
        s.mission_car = o.mission;
        s.police_car = o.police;
        s.Body = c.shell;
        s.Exploded_objects_parent = c.debris;
        s.all_exploding_objects = {c.piece};
        s.car_health_down_smoke = c.smoke;
        s.car_Trigger = &entry;
        s.car_sit_transform = c.seat;
        s.car_door = c.door;
        s.main_body_collider = &c.shell->transform().child(0)->game_object();
        s.car_audio_source = &c.root->add_component<platform::AudioSource>();
        s.car_collision_audiosource = &c.root->add_component<platform::AudioSource>();
        s.car_horn = platform::AudioClip{"horn", 0.5f};
        s.car_collide_sound = platform::AudioClip{"crash", 0.5f};
        s.human_collide_sound = platform::AudioClip{"collide", 0.5f};
        for (platform::GameObject* driver : o.drivers)
            s.Drivers.emplace_back(driver);
        return c;
    }

    // A ring of nodes on no layer in particular.
    traffic::Path_maker& ring(const std::string& name, std::vector<Vec3> nodes) {
        // The node list may be empty, which gives a path without nodes.
        return traffic::build_path(world.scene(), name, nodes, traffic::PathNodeLayout{});
    }

    // Real seconds of frames (the time scale slows what they count as game time).
    void run_real(float seconds) { steps(static_cast<int>(seconds / k_step + 0.5f)); }

    platform::Camera* camera = nullptr;
    platform::GameObject* player = nullptr;
};

}  // namespace car_test
