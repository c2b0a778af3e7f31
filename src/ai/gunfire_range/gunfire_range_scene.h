#pragma once
// "gunfire_range": an open yard for trying and measuring AI gunfire. The player stands at the
// origin facing +z; armed characters (the shipped prefabs) stand `distance` metres away and, a
// moment after start, set on the player: they shoot while in range with a line of fire, reload,
// and close in to fight by hand once their ammunition is gone. A chest-high wall ahead on the
// player's left gives cover.

#include "platform/core/scene.h"

namespace ai {

inline constexpr const char* k_gunfire_range = "gunfire_range";

struct GunfireRangeOptions {
    int officers = 1;           // police officers on an arc in front of the player
    int army_men = 0;           // riflemen on the same arc, after the officers
    float distance = 15.0f;     // m from the player
    float set_on_after = 0.5f;  // s of game time before they set on the player
    // More than the city's 100, so a whole cycle (shooting, reloads, the closing in) can be watched.
    float player_health = 250.0f;
};

void build_gunfire_range(platform::Scene& scene, const GunfireRangeOptions& options);
// "gunfire_range" with the default options: one officer 15 m in front of the player.
void build_gunfire_range_scene(platform::Scene& scene);

}  // namespace ai
