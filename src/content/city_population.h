#pragma once
// The city's population: the manager (a child of the player, since its scans are centred on its own
// position) and the templates it copies into its pools, switched off under one holder object.
//
//   pedestrian pool   10 copies of "pedestrian", "pedestrian", "gangster", "thug" (then random picks)
//   police pool       4 "police_man" and 2 "army_man" (the wanted level calls them)
//   car pool          10 "traffic_car", each seating a copy of "pedestrian", "pedestrian" or "gangster"
//
// Limits and scan radii start at the normal preset's row (7 and 7; 80 m for cars, 60 m for people);
// clearance 4 m round a car node and 1 m round a person's; the clearance masks leave out the node,
// volume and scenery layers, or each node's own collider (and the road under it) would refuse it.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace traffic {
class AI_Manager;
}

namespace content {

struct CityPopulationOptions {
    int pool_scale = 1;  // pools, template copies and limits multiplied (a stress setting for benchmarks)
};

// Inside the scene's build. Null when a template prefab failed to load (logged with the loader's
// message); the scene then has no population.
traffic::AI_Manager* add_city_population(platform::Scene& scene, platform::GameObject& player,
                                         const CityPopulationOptions& options = {});

}  // namespace content
