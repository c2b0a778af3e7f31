#include "player/car_yard_scene.h"

#include "ai/ai_animator.h"
#include "ai/enemy_subscribe.h"
#include "platform/core/component.h"
#include "platform/log/log.h"
#include "platform/render/primitive_object.h"
#include "platform/scene_file/scene_file.h"
#include "player/flat_yard.h"
#include "player/player_spawn.h"
#include "traffic/main_car_ai_script.h"

namespace player {
namespace {

using platform::Vec3;
using platform::Vec4;

constexpr float k_ground_half = 200.0f;  // m: room to drive a couple of hundred metres

// The car is parked (a mission car never drives itself), but its driver is seated by its switch-on
// reset, which a car switched on before its start-up skips: so the yard switches it off and on once
// after the start-up, as the population manager does when it places a pooled car.
class CarYardParking : public platform::Behaviour {
    BOROUGH_COMPONENT(CarYardParking)
public:
    platform::Ref<platform::GameObject> car;
    void update() override {
        if (done_) return;
        done_ = true;
        if (platform::GameObject* parked = car.get()) {
            parked->set_active(false);
            parked->set_active(true);
        }
    }
    static void declare(auto& t) { t.field("car", &CarYardParking::car); }

private:
    bool done_ = false;
};

}  // namespace

void build_car_yard(platform::Scene& scene) {
    // The scene stands alone (tests build it without the project's settings).
    for (const char* layer : {"Enemy", "RagdollLayer", "Volumes", "CarEntry", "five_star_cop"})
        layer_named(layer);
    ai::ai_animator_controller();
    begin_flat_yard(scene, "car_yard", k_ground_half, Vec4(0.35f, 0.37f, 0.36f, 1.0f));
    // Lane marks every 10 m, to see the car move.
    for (int i = 1; i < 20; ++i) {
        platform::create_primitive_object(scene, "LaneMark", nullptr, platform::PrimitiveMesh::box,
                                          Vec3(-3.0f, 0.01f, 10.0f * static_cast<float>(i)),
                                          Vec3(0.2f, 0.02f, 3.0f), Vec4(0.9f, 0.9f, 0.85f, 1.0f));
    }

    spawn_player(scene, Vec3(0.0f), platform::k_identity);

    platform::SceneFileLoader loader(player_prefab_components());
    const platform::SceneFileLoad driver = loader.load_prefab(scene, "pedestrian");
    const platform::SceneFileLoad car = loader.load_prefab(scene, "traffic_car");
    if (!driver || !car) {
        platform::log_warning("car_yard: " + (driver ? car.error : driver.error));
        scene.end_build();
        return;
    }
    // The driver template rests switched off; the car seats a copy of it.
    platform::GameObject& at_the_wheel = *driver.roots.front();
    at_the_wheel.set_active(false);
    if (auto* brain = at_the_wheel.get_component<ai::EnemySubscribe>())
        brain->types_of_ai = ai::AI_Types::Sit_in_car;
    platform::GameObject& parked = *car.roots.front();
    parked.transform().set_position(k_car_yard_car);
    if (auto* script = parked.get_component<traffic::main_car_ai_script>()) {
        script->mission_car = true;
        script->Drivers = {&at_the_wheel};
    }
    scene.create_object("Parking").add_component<CarYardParking>().car = &parked;
    scene.end_build();
}

}  // namespace player
