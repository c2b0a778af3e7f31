// Navigation costs: building the mesh for a 200 x 200 m area with blocks, and one frame of 40 agents
// walking rings on a 100 x 100 m floor with boxes (planning a new leg whenever one arrives). Also counts
// heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "counting_allocator.h"
#include "frame_measure.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_input.h"
#include "platform/navigation/navigation_world.h"

namespace {

using platform::Vec3;

constexpr int k_agents = 40;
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

// Each agent walks a ring of points round its own centre and sets the next point on arrival, the way
// the walkers' brains do.
class Ring : public platform::Behaviour {
    BOROUGH_COMPONENT(Ring)
public:
    Vec3 centre{0.0f};
    float radius = 10.0f;
    int next = 0;
    platform::NavMeshAgent* agent = nullptr;

    Vec3 point(int i) const {
        const float a = 6.2831853f * static_cast<float>(i) / k_ring_points;
        return centre + Vec3(std::cos(a) * radius, 0, std::sin(a) * radius);
    }
    void update() override {
        if (!agent) return;
        if (!agent->has_destination() || agent->remaining_distance() <= agent->stopping_distance + 0.01f) {
            next = (next + 1) % k_ring_points;
        }
        agent->set_destination(point(next));  // every frame, as the brains do
    }
};

void BM_FortyAgentsWalkingRings(benchmark::State& state) {
    platform::Engine engine;
    platform::NavigationWorld nav(engine);
    engine.register_scene("rings", [](platform::Scene&) {});
    engine.load_scene_now("rings");
    if (!nav.build(city(100.0f))) {
        state.SkipWithError("build failed");
        return;
    }
    for (int i = 0; i < k_agents; ++i) {
        platform::GameObject& o = engine.scene().create_object("walker");
        const Vec3 centre(-36.0f + 24.0f * (i % 4), 0, -36.0f + 8.0f * (i / 4));
        auto& ring = o.add_component<Ring>();
        ring.centre = centre;
        ring.radius = 8.0f + static_cast<float>(i % 3);
        o.transform().set_position(ring.point(0));
        ring.agent = &o.add_component<platform::NavMeshAgent>();
        ring.agent->speed = 1.5f;
        ring.agent->stopping_distance = 0.5f;
    }
    bench_support::measure_frames(state, engine, 120);
}
BENCHMARK(BM_FortyAgentsWalkingRings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
