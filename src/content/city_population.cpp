/*
 * Loads the templates for a city's people, cars and police, and configures the manager and
 * dispatch that use them. add_city_population loads its prefab lists under one holder first,
 * because a failure there removes the manager and holder and returns null before anything is
 * configured. It then seats the drivers and fills in pool sizes, limits and layer masks. Police
 * cars come last, since they reuse the holder's position, the officer templates and a mask built
 * just before.
 */
#include "content/city_population.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "ai/enemy_subscribe.h"
#include "content/project_settings.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/scene_file/scene_file.h"
#include "platform/ui/image.h"
#include "player/player_spawn.h"
#include "traffic/ai_manager.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/police_car_dispatch.h"

namespace content {
namespace {

constexpr int k_car_pool = 10;
constexpr int k_pedestrian_pool = 10;
// One template is loaded per entry, so a repeated name raises its share: two of these four
// templates are pedestrians.
constexpr const char* k_pedestrian_templates[] = {"pedestrian", "pedestrian", "gangster", "thug"};
constexpr const char* k_police_templates[] = {"police_man", "police_man", "police_man",
                                              "police_man", "army_man",   "army_man"};
constexpr const char* k_car_templates[] = {"traffic_car"};
// Who drives a traffic car, and what they become when thrown out: a civilian who flees or a
// gangster who fights.
constexpr const char* k_car_driver_templates[] = {"pedestrian", "pedestrian", "gangster"};
constexpr const char* k_police_car_driver_templates[] = {"police_man"};
// Not multiplied by the pool scale, unlike the template lists: at scale 2 there are two officer
// templates but still three cars.
constexpr int k_placed_police_cars = 3;    // per city; each comes out once (see police_car_dispatch)
constexpr int k_spawn_limit = 7;           // cars and pedestrians, the normal preset's row
constexpr int k_car_scan_radius = 80;      // m
constexpr int k_human_scan_radius = 60;    // m
constexpr float k_car_clearance = 4.0f;    // m
constexpr float k_human_clearance = 1.0f;  // m

// Turns layer names into a bit mask. A name missing from the project table gives -1 and is
// skipped, since shifting by a negative number is undefined. CarPathFwd (12) and CarPathBwd (13)
// give 4096 + 8192 = 12288.
platform::LayerMask layers(std::initializer_list<std::string_view> names) {
    platform::LayerMask mask = 0;
    for (std::string_view name : names)
        if (const int layer = project_layer(name); layer >= 0) mask |= platform::LayerMask{1} << layer;
    return mask;
}

// Driver templates sit in their cars from the start; every car template draws from all of them.
void seat_drivers(const std::vector<platform::Ref<platform::GameObject>>& cars,
                  const std::vector<platform::Ref<platform::GameObject>>& drivers) {
    for (const platform::Ref<platform::GameObject>& driver : drivers) {
        if (auto* brain = driver ? driver->get_component<ai::EnemySubscribe>() : nullptr)
            brain->types_of_ai = ai::AI_Types::Sit_in_car;
    }
    for (const platform::Ref<platform::GameObject>& car : cars) {
        if (auto* script = car ? car->get_component<traffic::main_car_ai_script>() : nullptr)
            script->Drivers = drivers;
    }
}

// Police cars seat their officers at the start and then wait switched off until the wanted level
// calls one out.
void add_police_cars(platform::Scene& scene, platform::SceneFileLoader& loader, platform::GameObject& holder,
                     const std::vector<platform::Ref<platform::GameObject>>& officers,
                     platform::LayerMask sight_mask) {
    platform::GameObject& waiting = scene.create_object("Police_Cars");
    waiting.transform().set_position(holder.transform().position());
    auto& dispatch = waiting.add_component<traffic::police_car_dispatch>();
    dispatch.node_mask = layers({"CarPathFwd", "CarPathBwd"});
    dispatch.sight_mask = sight_mask;
    for (int i = 0; i < k_placed_police_cars; ++i) {
        const platform::SceneFileLoad load = loader.load_prefab(scene, "police_car", &waiting.transform());
        if (!load) {
            platform::log_warning("city population: " + load.error);
            return;
        }
        platform::GameObject& car = *load.roots.front();
        // The car hangs under the waiting object, so a zero local position puts it where the
        // player starts.
        car.transform().set_local_position(platform::Vec3(0.0f));
        // A car with the script stays active for now, because its start must still run to seat an
        // officer. One without it has nothing to switch it off later, so that happens here.
        if (auto* script = car.get_component<traffic::main_car_ai_script>()) {
            script->parked_until_called = true;  // switches itself off at its start
        } else {
            car.set_active(false);
        }
        dispatch.police_cars.emplace_back(&car);
    }
    seat_drivers(dispatch.police_cars, officers);
}

}  // namespace

traffic::AI_Manager* add_city_population(platform::Scene& scene, platform::GameObject& player,
                                         const CityPopulationOptions& options) {
    // Zero or a negative scale counts as 1; otherwise the load loops would not run and the pools
    // and limits would be zero or below.
    const int scale = options.pool_scale < 1 ? 1 : options.pool_scale;
    // Templates rest switched off where the player starts: copies are made there, switched on, and
    // switch themselves off again before the first physics step.
    platform::GameObject& holder = scene.create_object("AI_Templates");
    holder.transform().set_position(player.transform().position());
    platform::SceneFileLoader loader(player::player_prefab_components());
    auto load_templates = [&](std::vector<platform::Ref<platform::GameObject>>& into, const auto& names) {
        // Each round repeats the whole list in order, so at scale 2 the four pedestrian entries
        // become eight. The first failure ends the load and leaves earlier templates under the
        // holder for the caller to remove.
        for (int round = 0; round < scale; ++round) {
            for (const char* name : names) {
                const platform::SceneFileLoad load = loader.load_prefab(scene, name, &holder.transform());
                if (!load) {
                    platform::log_warning("city population: " + load.error);
                    return false;
                }
                platform::GameObject& root = *load.roots.front();
                root.set_active(false);
                root.transform().set_local_position(platform::Vec3(0.0f));
                into.emplace_back(&root);
            }
        }
        return true;
    };

    platform::GameObject& object = scene.create_object("AI_Manager", &player.transform());
    auto& manager = object.add_component<traffic::AI_Manager>();
    std::vector<platform::Ref<platform::GameObject>> drivers;
    std::vector<platform::Ref<platform::GameObject>> officers;
    if (!load_templates(manager.humans_ai, k_pedestrian_templates) ||
        !load_templates(manager.police_humans_ai, k_police_templates) ||
        !load_templates(drivers, k_car_driver_templates) ||
        !load_templates(manager.cars_ai, k_car_templates) ||
        !load_templates(officers, k_police_car_driver_templates)) {
        // One failed template abandons the whole population. The templates already loaded are
        // children of the holder, so it is removed along with the manager. A police car that fails
        // to load later only logs a warning, and the manager is still returned.
        platform::destroy(object);
        platform::destroy(holder);
        return nullptr;
    }
    seat_drivers(manager.cars_ai, drivers);
    manager.total_cars_pool_spawned = k_car_pool * scale;
    manager.total_human_pool_spawned = k_pedestrian_pool * scale;
    // Taken from the list, which the scale has already enlarged: six entries at scale 2 give 12,
    // and multiplying again would give 24.
    manager.Police_human = static_cast<int>(manager.police_humans_ai.size());
    manager.population_scale = scale;
    manager.cars = k_spawn_limit * scale;
    manager.human = k_spawn_limit * scale;
    manager.radius_for_creating_ai_cars = k_car_scan_radius;
    manager.radius_for_creating_ai_humans = k_human_scan_radius;
    manager.radius_avoid_near_obstacle = k_car_clearance;
    manager.radius_avoid_near_human = k_human_clearance;
    manager.mask_for_forward_path = layers({"CarPathFwd"});
    manager.mask_for_backward_path = layers({"CarPathBwd"});
    manager.mask_for_humanai_path = layers({"HumanPath"});
    // These are layers 12 to 18, or 0x7F000. Inverted below, they leave Default, Player, Enemy,
    // RagdollLayer and five_star_cop as the named layers that can block a spawn.
    const platform::LayerMask not_blocking =
        layers({"CarPathFwd", "CarPathBwd", "HumanPath", "Volumes", "CarEntry", "NearMiss", "Scenery"});
    manager.mask_for_near_cars = platform::k_all_layers & ~not_blocking;
    manager.mask_for_near_human = platform::k_all_layers & ~not_blocking;
    if (options.hud) {
        platform::Transform* bar = options.hud->transform().find("WantedBar");
        manager.police_star_img = bar ? bar->game_object().get_component<platform::Image>() : nullptr;
        if (!manager.police_star_img)
            platform::log_warning("city population: the HUD has no WantedBar image");
    }
    // Sight also ignores layers 8 to 10, so of the named layers only Default and five_star_cop
    // remain in this mask.
    add_police_cars(scene, loader, holder, officers,
                    platform::k_all_layers & ~not_blocking & ~layers({"Player", "Enemy", "RagdollLayer"}));
    return &manager;
}

}  // namespace content
