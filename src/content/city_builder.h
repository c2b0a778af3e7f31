#pragma once
// Turns a planned city into scene objects:
//
//   City                 root of everything static
//     Outskirts, Ground  the land beyond the walls and the carriageway (one box collider, "Scenery")
//     Road_markings      centre lines
//     Sidewalks          one merged mesh collider ("Scenery"); one drawn slab per block; park lawns
//     Buildings          tagged "Buildings": one merged mesh collider for every house, tower, wall,
//                        trunk and monument; one drawn box per building
//     Parks_and_landmarks  drawn trees, fountains, plinths
//     Street_lamps       one merged collider for the posts ("Scenery"); per lamp a post and a head
//                        with a point Light and Lightflicker
//   Paths                one Path_maker per ring, its nodes as direct children with small trigger
//                        spheres on "CarPathFwd", "CarPathBwd" or "HumanPath"
//
// and builds the navigation mesh when the engine has a navigation world. Expects the project's layers
// to be named (apply_project_settings).

#include "content/city_layout.h"
#include "content/city_plan.h"
#include "platform/core/scene.h"

namespace content {

struct CityBuildStats {
    int renderers = 0;  // drawn objects: one draw call each
    int colliders = 0;  // solid (non-trigger) colliders
    int nodes = 0;
    bool navigation_built = false;
};

inline constexpr float k_node_trigger_radius = 0.5f;  // metres

CityBuildStats build_city(platform::Scene& scene, const CityLayout& layout, const CityPlan& plan);

}  // namespace content
