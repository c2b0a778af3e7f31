#pragma once
// The waypoint rings the population walks and drives.
//
// Cars: two serpentines per lane index, one up and down every north-running street (joined along the
// north and south streets, closed along the south street) and one across every east-running street
// (closed along the west street). The forward rings drive them one way, the backward rings drive the
// same serpentines in reverse, which puts them in the opposite lanes: together they use every lane of
// every street they cross. Traffic keeps right; every corner is a 90 degree turn.
//
// Walkers: one ring round each block along the middle of its sidewalk.

#include <vector>

#include "content/city_layout.h"
#include "content/city_plan.h"

namespace content {

// Needs the plan's street centres and blocks; appends to plan.rings.
void plan_car_rings(const CityLayout& layout, CityPlan& plan);
void plan_walk_rings(const CityLayout& layout, CityPlan& plan);

// Points along the closed polyline through `corners`, each corner included, each edge cut into equal
// pieces of at least `spacing` metres (an edge shorter than `spacing` stays one piece).
std::vector<platform::Vec3> sample_ring(const std::vector<platform::Vec3>& corners, float spacing);

}  // namespace content
