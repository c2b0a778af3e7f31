#pragma once
// A player on a navigable floor beside a car built as the city's cars are laid out: the root with the
// car behaviour, a navigation obstacle and a kinematic body; the body group holding the seat and the
// door (hinge: identity shut, local yaw 45 open); the entry sphere tagged "car_sit_trigger" whose
// child 1 is the door point; and a seated driver made from the pedestrian prefab. The seat hangs from
// the root, not the body group: a wreck switches the body off, and what sits in the seat stays on.

#include <functional>
#include <string>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "player_fixture.h"
#include "traffic/main_car_ai_script.h"

namespace player_test {

struct TestCar {
    platform::GameObject* root = nullptr;
    platform::GameObject* body = nullptr;  // the door's holder: switched off (a wreck), the car is gone
    platform::GameObject* seat = nullptr;
    platform::GameObject* door = nullptr;
    platform::GameObject* trigger = nullptr;
    platform::Transform* door_point = nullptr;
    platform::GameObject* driver = nullptr;
    traffic::main_car_ai_script* script = nullptr;
    platform::NavMeshObstacle* obstacle = nullptr;
    platform::Collider* volume() const { return trigger->get_component<platform::SphereCollider>(); }
};

class CarEntryTest : public PlayerTest {
protected:
    CarEntryTest();

    // A car at `at` turned by `yaw` degrees, with a driver of `driver_tag` unless that is empty, seated
    // as the car's switch-on seats one.
    TestCar make_car(platform::Vec3 at, float yaw, const std::string& driver_tag = "Enemy_Civilian",
                     platform::Transform* parent = nullptr);
    // Steps until `done` holds (checked after every frame); false if `max_frames` pass first.
    bool step_until(const std::function<bool()>& done, int max_frames = 600);
    // Stands the player on the car's door point facing the way the door point faces, so a press of the
    // drive button arrives on its first frame.
    void stand_at_door(const TestCar& car);
    // From the drive button to the door shut behind the seated player, the chase view on.
    void enter(const TestCar& car);

    Player_Tps_Controller& controller() { return *p.controller; }
    platform::Animator& animator() { return *p.player->get_component<platform::Animator>(); }

    platform::NavigationWorld nav_{world_.engine()};
    player::SpawnedPlayer p;
};

}  // namespace player_test
