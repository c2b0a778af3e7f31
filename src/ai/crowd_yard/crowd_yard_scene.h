#pragma once
// "crowd_yard": one city block for trying and measuring the AI population without the city. A square
// building stands in the middle, a 4 m sidewalk runs round it with a pedestrian ring path on its
// centre line, and a road surrounds the sidewalk. The player starts on the road south of the block,
// facing it. Characters of every kind (the shipped prefabs) start up, wait in the pool, and are then
// placed on ring nodes and switched on the way the population manager does it.

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/math/types.h"

namespace ai {

inline constexpr const char* k_crowd_yard = "crowd_yard";
// The same yard where, 2 s in, the player strikes the nearest character: fleeing and fighting.
inline constexpr const char* k_crowd_yard_alarm = "crowd_yard_alarm";
// The same yard where, 2 s in, the character nearest the player is shot dead and falls as a ragdoll,
// and 3 s in the nearest one standing is struck by a car at 12 m/s and gets up 3 s later.
inline constexpr const char* k_ragdoll_yard = "ragdoll_yard";

struct CrowdYardOptions {
    int characters = 10;                // civilian, police, army, gangster, thug, civilian, ... in turn
    float ring_half_size = 12.0f;       // m from the block centre to the ring path; nodes every 4 m
    int blocks = 1;                     // blocks in a row along +x, the characters dealt round them in turn
    bool with_player = true;            // else a plain main camera where the player would stand
    float alarm_after_seconds = -1.0f;  // >= 0: the character nearest the player is struck by it then
    bool shot_and_strike = false;       // the shot and the car strike of "ragdoll_yard"
};

// Building and sidewalk sizes follow the ring: the building ends 2 m inside it, the sidewalk 2 m
// outside it, the road 16 m beyond.
inline constexpr float k_sidewalk_height = 0.15f;  // m, top of the sidewalk slabs
inline constexpr float k_sidewalk_half_width = 2.0f;

void build_crowd_yard(platform::Scene& scene, const CrowdYardOptions& options);
// "crowd_yard" with the default options, and "crowd_yard_alarm"; each starts the population's statics
// as a population manager would.
void build_crowd_yard_scene(platform::Scene& scene);
void build_crowd_yard_alarm_scene(platform::Scene& scene);
void build_ragdoll_yard_scene(platform::Scene& scene);

// The ring's node positions round the first block, in ring order (what the ring path holds); block b
// is the same shifted by b x crowd_yard_block_pitch along +x.
int crowd_yard_node_count(const CrowdYardOptions& options);
platform::Vec3 crowd_yard_node(const CrowdYardOptions& options, int index);
float crowd_yard_block_pitch(const CrowdYardOptions& options);

}  // namespace ai
