/*
 * Builds the scene for the tests on taking cars and moves it along frame by frame. The constructor
 * lays a flat navigable floor and spawns the player; make_car then assembles a car, lets its
 * script start and, if asked, seats a pedestrian in it. To get the player in, the car's trigger
 * volume is reported to the controller before the drive button is pressed, and the world is
 * stepped until the chase view is on. Helpers advance the shared world themselves, so frames pass
 * during a call.
 */
#include "car_entry_fixture.h"

#include "ai/ai_animator.h"
#include "platform/animation/animator.h"
#include "platform/math/rotation.h"
#include "platform/scene_file/scene_file.h"

namespace player_test {

using platform::GameObject;
using platform::Vec3;

CarEntryTest::CarEntryTest() {
    for (const char* layer : {"Enemy", "RagdollLayer", "CarEntry"})
        player::layer_named(layer);
    ai::ai_animator_controller();
    platform::NavMeshInput input;
    input.add_floor(Vec3(-50.0f, 0.0f, -50.0f), Vec3(50.0f, 0.0f, 50.0f), 0);
    EXPECT_TRUE(nav_.build(input));
    p = spawn_on_ground();
    world_.step(5);
}

TestCar CarEntryTest::make_car(Vec3 at, float yaw, const std::string& driver_tag,
                               platform::Transform* parent) {
    TestCar car;
    car.root = &world_.create("Car", parent);
    car.root->set_tag("AI_Cars");
    car.root->transform().set_position_and_rotation(at, platform::quat_from_euler(0.0f, yaw, 0.0f));
    auto& rigid = car.root->add_component<platform::RigidBody>();
    rigid.set_mass(1200.0f);
    rigid.set_is_kinematic(true);
    car.obstacle = &car.root->add_component<platform::NavMeshObstacle>();
    car.obstacle->size = Vec3(1.9f, 1.6f, 4.3f);
    car.obstacle->center = Vec3(0.0f, 0.8f, 0.0f);
    // Off until the player sets out: drive_car switches it on so that the walk goes round the car.
    car.obstacle->set_enabled(false);
    car.script = &car.root->add_component<traffic::main_car_ai_script>();
    car.script->mission_car = true;  // stays where it is put, never pooled or driven by itself

    car.body = &world_.create("Body", &car.root->transform());
    car.seat = &world_.create("car_sit_transform", &car.root->transform());
    car.seat->transform().set_local_position(Vec3(-0.4f, 0.6f, 0.1f));
    car.door = &world_.create("car_door", &car.body->transform());
    car.door->transform().set_local_position(Vec3(-0.9f, 0.9f, 0.6f));

    car.trigger = &world_.create("car_Trigger", &car.root->transform());
    car.trigger->set_tag("car_sit_trigger");
    car.trigger->set_layer(player::layer_named("CarEntry"));
    auto& sphere = car.trigger->add_component<platform::SphereCollider>();
    sphere.set_is_trigger(true);
    // The centre is 0.8 m up, so at ground level the sphere reaches sqrt(2.2^2 - 0.8^2), about
    // 2.05 m, from the car's middle. The door point, 1.71 m out, lies inside.
    sphere.set_radius(2.2f);
    sphere.set_center(Vec3(0.0f, 0.8f, 0.0f));
    world_.create("entry_look_point", &car.trigger->transform())
        .transform()
        .set_local_position(Vec3(0, 1.2f, 0));
    // Created second so that it is child 1 of the trigger, the place where the door point is
    // expected; swapping the two creations would put entry_look_point there.
    GameObject& point = world_.create("door_point", &car.trigger->transform());
    point.transform().set_local_position(Vec3(-1.6f, 0.0f, 0.6f));
    car.door_point = &point.transform();

    // Filled in before the first step, so the script's start-up finds its parts.
    car.script->car_sit_transform = car.seat;
    car.script->car_door = car.door;
    car.script->car_Trigger = car.trigger;
    world_.step();  // the car's start-up

    if (!driver_tag.empty()) {
        platform::SceneFileLoader loader(player::player_prefab_components());
        const platform::SceneFileLoad load = loader.load_prefab(world_.scene(), "pedestrian");
        // ASSERT cannot be used in a function that returns a value, so a failed load is reported
        // and leaves driver null.
        EXPECT_TRUE(load) << load.error;
        if (load) {
            car.driver = load.roots.front();
            car.driver->set_tag(driver_tag);
            world_.step();  // its start-up (a pooled character switches itself off)
            // Seated as the car's switch-on seats its driver.
            platform::Transform& d = car.driver->transform();
            d.set_parent(&car.seat->transform(), false);
            d.set_local_position(Vec3(0.0f));
            d.set_local_rotation(platform::k_identity);
            car.driver->set_active(true);
            auto* brain = car.driver->get_component<ai::EnemySubscribe>();
            brain->types_of_ai = ai::AI_Types::Sit_in_car;
            brain->ai_behaviour_action = ai::AI_Behaviour_Actions::Sit_Car;
            car.driver->get_component<platform::Animator>()->set_bool("Sit_Idle_In_Car", true);
            // Kinematic, with capsule and agent off: neither physics nor navigation may move the
            // body off the seat.
            car.driver->get_component<platform::RigidBody>()->set_is_kinematic(true);
            car.driver->get_component<platform::CapsuleCollider>()->set_enabled(false);
            car.driver->get_component<platform::NavMeshAgent>()->set_enabled(false);
            car.driver->get_component<ai::Generic_Health_System>()->health = 100;
            car.script->Driver = car.driver;
            world_.step();
        }
    }
    return car;
}

bool CarEntryTest::step_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // The step comes before the check, so a condition that already holds still costs one
        // frame.
        world_.step();
        if (done()) return true;
    }
    return false;
}

void CarEntryTest::stand_at_door(const TestCar& car) {
    p.player->transform().set_position_and_rotation(car.door_point->position(), car.door_point->rotation());
    world_.step();
}

void CarEntryTest::enter(const TestCar& car) {
    controller().on_trigger_enter(*car.volume());
    controller().drive_car();
    // 900 frames are 15 seconds at 60 a second. A failed ASSERT here leaves only this function,
    // not the test that called it.
    ASSERT_TRUE(step_until([] { return Player_Tps_Controller::switch_camera_towards_car; }, 900))
        << "the door never shut behind the seated player";
}

}  // namespace player_test
