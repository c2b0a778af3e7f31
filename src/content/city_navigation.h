#pragma once
// What the navigation mesh is built from: the streets and the sidewalk rings as floors, park and plaza
// lots as floors, and the posts, trunks and monuments standing on them as obstacles. Lots under
// buildings get no floor at all, so no walkable island ever forms inside a building.

#include "content/city_layout.h"
#include "content/city_plan.h"
#include "platform/navigation/nav_mesh_input.h"

namespace content {

// Navigation areas: a query's area mask has bit (1 << area) for each area it accepts.
inline constexpr int k_walkway_area = 0;  // sidewalks, parks, plazas
inline constexpr int k_road_area = 1;     // the carriageways
inline constexpr platform::NavAreaMask k_walkway_area_mask = 1u << k_walkway_area;
inline constexpr platform::NavAreaMask k_road_area_mask = 1u << k_road_area;

platform::NavMeshInput city_walkable_geometry(const CityLayout& layout, const CityPlan& plan);

}  // namespace content
