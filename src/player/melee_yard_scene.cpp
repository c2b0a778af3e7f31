#include "player/melee_yard_scene.h"

#include "ai/ai_animator.h"
#include "ai/enemy_subscribe.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/primitive_object.h"
#include "platform/scene_file/scene_file.h"
#include "player/flat_yard.h"
#include "player/player_spawn.h"
#include "traffic/main_car_ai_script.h"

namespace player {
namespace {

using platform::Vec3;
using platform::Vec4;

constexpr float k_ground_half = 30.0f;  // m

// The yard's sparring partner: whatever role the gangster drew, it fights by hand, so the yard shows
// the exchange of blows and not a stand-off with a gun.
class MeleeYardSparring : public platform::Behaviour {
    BOROUGH_COMPONENT(MeleeYardSparring)
public:
    void start() override {
        if (auto* brain = get_component<ai::EnemySubscribe>()) {
            brain->can_fight = true;
            brain->can_shoot_short_guns = false;
            brain->can_shoot_big_guns = false;
            brain->run_away = false;
        }
    }
    static void declare(auto&) {}
};

void car_body(platform::Scene& scene) {
    platform::GameObject& car = platform::create_primitive_object(
        scene, "ParkedCar", nullptr, platform::PrimitiveMesh::box, k_melee_yard_car, Vec3(1.8f, 1.4f, 4.2f),
        Vec4(0.2f, 0.35f, 0.75f, 1.0f));
    car.set_tag("AI_Cars");
    car.add_component<platform::BoxCollider>();
    auto& body = car.add_component<platform::RigidBody>();
    body.set_mass(1200.0f);
    // Placed for the yard, like a mission car: it stays where it is and never drives itself.
    car.add_component<traffic::main_car_ai_script>().mission_car = true;
    // The volume that tells the player a car body is within reach of a kick.
    platform::GameObject& reach = scene.create_object("KickReach", &car.transform());
    reach.set_tag("AI_Cars");
    if (const int volumes = layer_named("Volumes"); volumes >= 0) reach.set_layer(volumes);
    auto& volume = reach.add_component<platform::BoxCollider>();
    volume.set_size(Vec3(1.3f, 1.0f, 1.1f));  // of the car's own size: a little beyond its sides
    volume.set_is_trigger(true);
}

}  // namespace

void build_melee_yard(platform::Scene& scene) {
    // The scene stands alone (tests and benchmarks build it without the project's settings).
    for (const char* layer : {"Enemy", "RagdollLayer", "Volumes"})
        layer_named(layer);
    ai::ai_animator_controller();
    begin_flat_yard(scene, "melee_yard", k_ground_half, Vec4(0.4f, 0.42f, 0.4f, 1.0f));

    spawn_player(scene, Vec3(0.0f), platform::k_identity);
    platform::SceneFileLoader loader(player_prefab_components());
    const platform::SceneFileLoad load = loader.load_prefab(scene, "gangster");
    if (!load) {
        platform::log_warning("melee_yard: " + load.error);
    } else {
        platform::GameObject& gangster = *load.roots.front();
        gangster.transform().set_position(k_melee_yard_gangster);
        gangster.transform().look_at(Vec3(0.0f, k_melee_yard_gangster.y, 0.0f));
        if (auto* brain = gangster.get_component<ai::EnemySubscribe>()) brain->mission_enemy = true;
        gangster.add_component<MeleeYardSparring>();
    }
    car_body(scene);
    scene.end_build();
}

}  // namespace player
