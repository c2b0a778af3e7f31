#pragma once
// The agents' neighbourhood for one frame and the library's velocity sampler that steers an agent round
// its neighbours and the mesh's walls. Only this folder's sources use it.

#include <memory>
#include <span>

struct dtObstacleAvoidanceParams;
class dtObstacleAvoidanceQuery;
class dtProximityGrid;

namespace platform {
class NavMeshAgent;
}

namespace platform::detail {

class AgentAvoidance {
public:
    // Neighbours one agent steers round, nearest first; more are too far to matter this frame.
    static constexpr int k_max_neighbours = 6;

    AgentAvoidance();
    ~AgentAvoidance();
    AgentAvoidance(const AgentAvoidance&) = delete;
    AgentAvoidance& operator=(const AgentAvoidance&) = delete;

    // Files the agents on the mesh by where they stand, for this frame's lookups. The span must stay
    // valid until the next call.
    void index(std::span<NavMeshAgent* const> agents);
    // The filed agents other than `self` within `range` metres across and overlapping its height,
    // nearest first, at most `out.size()`.
    int neighbours(const NavMeshAgent& self, float range, std::span<const NavMeshAgent*> out) const;

    dtObstacleAvoidanceQuery& query() { return *query_; }
    const dtObstacleAvoidanceParams& params() const { return *params_; }

private:
    struct GridDeleter {
        void operator()(dtProximityGrid* grid) const;
    };
    struct QueryDeleter {
        void operator()(dtObstacleAvoidanceQuery* query) const;
    };
    std::unique_ptr<dtProximityGrid, GridDeleter> grid_;
    int grid_capacity_ = 0;  // agents the grid's pool holds
    std::unique_ptr<dtObstacleAvoidanceQuery, QueryDeleter> query_;
    std::unique_ptr<dtObstacleAvoidanceParams> params_;
    std::span<NavMeshAgent* const> agents_;
};

}  // namespace platform::detail
