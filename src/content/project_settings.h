#pragma once
// The project's physics layers and the rules between them, shared by all three scenes. Layer numbers
// are fixed here once; everything else names layers and reads the numbers from the engine's table.

#include <string_view>

namespace platform {
class Engine;
}

namespace content {

struct ProjectLayer {
    int index;
    std::string_view name;
};

// "Scenery" holds the ground, roads, sidewalks and street furniture: solid, hit by rays, but left out
// of the spawn clearance masks (a clearance sphere round a node on the road always touches the road).
inline constexpr ProjectLayer k_project_layers[] = {
    {0, "Default"},        {8, "Player"},      {9, "Enemy"},       {10, "RagdollLayer"},
    {11, "five_star_cop"}, {12, "CarPathFwd"}, {13, "CarPathBwd"}, {14, "HumanPath"},
    {15, "Volumes"},       {16, "CarEntry"},   {17, "NearMiss"},   {18, "Scenery"},
};

inline constexpr std::string_view k_project_tags[] = {
    "Player",     "MainCamera", "Enemy_Civilian",     "Enemy_Police",    "Enemy_Gangster",
    "Enemy_Army", "AI_Cars",    "Five_Star",          "car_sit_trigger", "near_player",
    "Money",      "Pickable",   "Pickable_guns",      "Pickable_Rifles", "AllSame",
    "props",      "Buildings",  "dynamic_obj_player",
};

// Names the layers on the engine and, when the engine has a physics world, sets the collision matrix
// (ragdoll parts pass through their own characters, path nodes and the near-miss volume touch
// nothing) and leaves path nodes and volumes (pick-ups, car entry, near miss) out of the default query
// mask. Safe to call again: it only ever sets the same values.
void apply_project_settings(platform::Engine& engine);

// Index of a project layer by name; -1 for a name not in the table above.
int project_layer(std::string_view name);

}  // namespace content
