// Navigation costs: building the mesh for a 200 x 200 m area with blocks, and one frame of 40 or 320
// agents walking rings in a 260 x 260 m city of blocks (the brains set the destination every frame and
// take the next ring point on arrival), with and without one car obstacle driving about in a far
// corner. Beside it the same rings walked by the library's own crowd on the same mesh in the same
// engine frame (the obstacle too), with and without its local avoidance. Counts heap allocations per
// frame once warm, and full path searches per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "frame_measure.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/navigation/detail/nav_tile_cache.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_input.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

namespace {

using platform::Vec3;

constexpr int k_ring_points = 8;

void add_block(platform::NavMeshInput& input, Vec3 centre, Vec3 size) {
    const Vec3 lo = centre - size * 0.5f;
    const Vec3 hi = centre + size * 0.5f;
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i)
        v.emplace_back((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    input.add_triangles(
        v, {2, 6, 7, 2, 7, 3, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3}, 0);
}

// Blocks of 6 x 6 m every 12 m, leaving 6 m streets.
platform::NavMeshInput city(float extent) {
    platform::NavMeshInput input;
    input.add_floor(Vec3(-extent / 2, 0, -extent / 2), Vec3(extent / 2, 0, extent / 2), 0);
    const int n = static_cast<int>(extent / 12.0f);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            if ((x + z) % 3 == 0) continue;
            const Vec3 c(-extent / 2 + 6.0f + 12.0f * x, 3.0f, -extent / 2 + 6.0f + 12.0f * z);
            add_block(input, c, Vec3(6, 6, 6));
        }
    }
    return input;
}

void BM_BuildMesh200m(benchmark::State& state) {
    platform::Engine engine;
    platform::NavigationWorld nav(engine);
    const platform::NavMeshInput input = city(200.0f);
    for (auto _ : state) {
        if (!nav.build(input)) state.SkipWithError("build failed");
    }
    state.counters["tiles"] = nav.last_build().tiles;
    state.counters["polygons"] = nav.last_build().polygons;
    state.counters["build_ms"] = nav.last_build().milliseconds;
}
BENCHMARK(BM_BuildMesh200m)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ring centres on a 16 x 20 grid over the middle 180 x 180 m; agent i walks the ring round centre i.
Vec3 ring_centre(int i) {
    return Vec3(-90.0f + 12.0f * static_cast<float>(i % 16), 0, -90.0f + 9.0f * static_cast<float>(i / 16));
}
float ring_radius(int i) {
    return 8.0f + static_cast<float>(i % 3);
}
Vec3 ring_point(int i, int k) {
    const float a = 6.2831853f * static_cast<float>(k) / k_ring_points;
    return ring_centre(i) + Vec3(std::cos(a) * ring_radius(i), 0, std::sin(a) * ring_radius(i));
}
constexpr float k_city = 260.0f;

// Each agent walks a ring of points round its own centre and sets the next point on arrival, the way
// the walkers' brains do.
class Ring : public platform::Behaviour {
    BOROUGH_COMPONENT(Ring)
public:
    int index = 0;
    int next = 0;
    platform::NavMeshAgent* agent = nullptr;

    void update() override {
        if (!agent) return;
        if (!agent->has_destination() || agent->remaining_distance() <= agent->stopping_distance + 0.01f) {
            next = (next + 1) % k_ring_points;
        }
        agent->set_destination(ring_point(index, next));  // every frame, as the brains do
    }
};

// A car obstacle driving up and down 15 m of street in the far corner, cutting the mesh wherever it is.
class Driving : public platform::Behaviour {
    BOROUGH_COMPONENT(Driving)
public:
    float t = 0.0f;
    void update() override {
        t += platform::delta_time();
        transform().set_position(Vec3(110.0f + 7.5f * std::sin(t * 0.6f), 0, 120.0f));
    }
};

struct RingCity {
    platform::Engine engine;
    platform::NavigationWorld nav{engine};
    bool ok = false;

    explicit RingCity(bool moving_obstacle) {
        engine.register_scene("rings", [](platform::Scene&) {});
        engine.load_scene_now("rings");
        ok = nav.build(city(k_city));
        if (!moving_obstacle) return;
        platform::GameObject& car = engine.scene().create_object("car");
        car.transform().set_position(Vec3(110, 0, 120));
        auto& obstacle = car.add_component<platform::NavMeshObstacle>();
        obstacle.size = Vec3(2, 1.5f, 4.5f);
        obstacle.carve_only_stationary = false;  // re-cut wherever it moved: the costly case
        car.add_component<Driving>();
    }
};

void report_plans(benchmark::State& state, const platform::NavigationWorld& nav, long long before,
                  long long frames) {
    state.counters["plans_per_frame"] =
        static_cast<double>(nav.path_plans() - before) / static_cast<double>(std::max(1LL, frames));
}

void BM_AgentsWalkingRings(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    RingCity c(state.range(1) != 0);
    if (!c.ok) {
        state.SkipWithError("build failed");
        return;
    }
    for (int i = 0; i < agents; ++i) {
        platform::GameObject& o = c.engine.scene().create_object("walker");
        auto& ring = o.add_component<Ring>();
        ring.index = i;
        o.transform().set_position(ring_point(i, 0));
        ring.agent = &o.add_component<platform::NavMeshAgent>();
        ring.agent->speed = 1.5f;
        ring.agent->stopping_distance = 0.5f;
    }
    for (int i = 0; i < 120; ++i)
        c.engine.step(1.0f / 60.0f);
    const long long plans = c.nav.path_plans();
    const long long before = bench_support::allocation_count();
    long long frames = 0;
    for (auto _ : state) {
        c.engine.step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::allocation_count() - before) /
                                         static_cast<double>(std::max(1LL, frames));
    report_plans(state, c.nav, plans, frames);
}
// 0 agents: the frame without walkers (the obstacle's cuts alone), to subtract from the others.
BENCHMARK(BM_AgentsWalkingRings)
    ->ArgsProduct({{0, 40, 320}, {0, 1}})
    ->ArgNames({"agents", "moving_obstacle"})
    ->Unit(benchmark::kMicrosecond);

// The library's crowd on the same mesh, stepped in the same engine frame (so the obstacle's cuts are
// paid on both sides): a target is requested only when an agent takes its next ring point, which is
// what the engine's agents do when the destination they are given has not changed.
class CrowdRings : public platform::Behaviour {
    BOROUGH_COMPONENT(CrowdRings)
public:
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::vector<int> next;
    std::vector<int> ids;

    void request(int i) {
        const Vec3 target = ring_point(i, next[static_cast<std::size_t>(i)]);
        const float extents[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&target.x, extents, crowd->getFilter(0), &ref, nearest);
        if (ref) crowd->requestMoveTarget(ids[static_cast<std::size_t>(i)], ref, nearest);
    }
    void update() override {
        if (!crowd) return;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(ids[i]);
            const Vec3 target = ring_point(static_cast<int>(i), next[i]);
            const float dx = a->npos[0] - target.x;
            const float dz = a->npos[2] - target.z;
            if (dx * dx + dz * dz <= 0.51f * 0.51f || a->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                next[i] = (next[i] + 1) % k_ring_points;
                request(static_cast<int>(i));
            }
        }
        crowd->update(platform::delta_time(), nullptr);
    }
};

void BM_LibraryCrowdWalkingRings(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    const bool avoidance = state.range(2) != 0;
    RingCity c(state.range(1) != 0);
    if (!c.ok) {
        state.SkipWithError("build failed");
        return;
    }
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(agents, 0.6f, c.nav.tiles().mesh());
    platform::GameObject& o = c.engine.scene().create_object("crowd");
    auto& rings = o.add_component<CrowdRings>();
    rings.crowd = crowd;
    rings.query = c.nav.tiles().query();
    for (int i = 0; i < agents; ++i) {
        dtCrowdAgentParams params{};
        params.radius = 0.3f;
        params.height = 1.8f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 1.5f;
        params.collisionQueryRange = params.radius * 12.0f;
        params.pathOptimizationRange = params.radius * 30.0f;
        params.separationWeight = avoidance ? 2.0f : 0.0f;
        params.updateFlags = avoidance
                                 ? (DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                    DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO)
                                 : DT_CROWD_ANTICIPATE_TURNS;
        params.obstacleAvoidanceType = 0;
        const Vec3 start = ring_point(i, 0);
        rings.ids.push_back(crowd->addAgent(&start.x, &params));
        rings.next.push_back(1);
        rings.request(i);
    }
    for (int i = 0; i < 120; ++i)
        c.engine.step(1.0f / 60.0f);
    const long long before = bench_support::allocation_count();
    long long frames = 0;
    for (auto _ : state) {
        c.engine.step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::allocation_count() - before) /
                                         static_cast<double>(std::max(1LL, frames));
    rings.crowd = nullptr;
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_LibraryCrowdWalkingRings)
    ->ArgsProduct({{40, 320}, {0, 1}, {0, 1}})
    ->ArgNames({"agents", "moving_obstacle", "avoidance"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
