#include "platform/navigation/detail/agent_avoidance.h"

#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>

#include "platform/math/vector.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace platform::detail {
namespace {

// Grid cells of about a neighbour range across: a lookup reads a few cells.
constexpr float k_cell_size = 2.0f;
// Cells one agent's footprint may cover in the grid's pool (a footprint under a cell across covers 4).
constexpr int k_cells_per_agent = 9;
constexpr int k_max_wall_segments = 8;

}  // namespace

void AgentAvoidance::GridDeleter::operator()(dtProximityGrid* grid) const {
    dtFreeProximityGrid(grid);
}

void AgentAvoidance::QueryDeleter::operator()(dtObstacleAvoidanceQuery* query) const {
    dtFreeObstacleAvoidanceQuery(query);
}

AgentAvoidance::AgentAvoidance()
    : query_(dtAllocObstacleAvoidanceQuery()), params_(std::make_unique<dtObstacleAvoidanceParams>()) {
    query_->init(k_max_neighbours, k_max_wall_segments);
    // The library's own weights, with its adaptive sampling at the middle of its quality range.
    dtObstacleAvoidanceParams& p = *params_;
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
}

AgentAvoidance::~AgentAvoidance() = default;

void AgentAvoidance::index(std::span<NavMeshAgent* const> agents) {
    agents_ = agents;
    const int count = static_cast<int>(std::min<std::size_t>(agents.size(), 0xFFFF));
    if (!grid_ || count > grid_capacity_) {
        // Grown by half again, so a crowd filling up re-makes the grid a few times, then never.
        grid_capacity_ = std::max({64, count, grid_capacity_ + grid_capacity_ / 2});
        grid_.reset(dtAllocProximityGrid());
        grid_->init(grid_capacity_ * k_cells_per_agent, k_cell_size);
    }
    grid_->clear();
    for (int i = 0; i < count; ++i) {
        const NavMeshAgent& agent = *agents[static_cast<std::size_t>(i)];
        const Vec3 p = agent.next_position();
        const float r = std::max(agent.radius, 0.0f);
        grid_->addItem(static_cast<unsigned short>(i), p.x - r, p.z - r, p.x + r, p.z + r);
    }
}

int AgentAvoidance::neighbours(const NavMeshAgent& self, float range,
                               std::span<const NavMeshAgent*> out) const {
    if (!grid_ || out.empty()) return 0;
    const Vec3 at = self.next_position();
    unsigned short ids[32];
    const int found = grid_->queryItems(at.x - range, at.z - range, at.x + range, at.z + range, ids, 32);
    float distances[k_max_neighbours] = {};
    const int max = std::min(static_cast<int>(out.size()), k_max_neighbours);
    int count = 0;
    for (int k = 0; k < found; ++k) {
        const NavMeshAgent* other = agents_[ids[k]];
        if (other == &self) continue;
        const Vec3 d = other->next_position() - at;
        if (std::abs(d.y) >= (self.height + other->height) * 0.5f) continue;
        const float d2 = d.x * d.x + d.z * d.z;
        if (d2 > range * range) continue;
        // Kept nearest first.
        int slot = count;
        while (slot > 0 && distances[slot - 1] > d2)
            --slot;
        if (slot >= max) continue;
        const int last = std::min(count, max - 1);
        for (int j = last; j > slot; --j) {
            distances[j] = distances[j - 1];
            out[static_cast<std::size_t>(j)] = out[static_cast<std::size_t>(j - 1)];
        }
        distances[slot] = d2;
        out[static_cast<std::size_t>(slot)] = other;
        count = std::min(count + 1, max);
    }
    return count;
}

}  // namespace platform::detail
