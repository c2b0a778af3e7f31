#pragma once
// The one way the brain hands a destination to its navigation agent.

#include "platform/math/types.h"
#include "platform/math/vector.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace ai {

// Sets the destination unless the agent already heads for that very point: the brain names its goal
// every tick, and a standing goal (a path node, a flee point) needs no new plan.
inline void steer_to(platform::NavMeshAgent& agent, platform::Vec3 destination) {
    if (agent.has_destination() && platform::squared_distance(agent.destination(), destination) < 1e-8f)
        return;
    agent.set_destination(destination);
}

}  // namespace ai
