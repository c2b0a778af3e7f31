// Loading a city scene: reading and planning the layout of "first" alone, then the whole scene load
// (objects, colliders, paths, navigation mesh) as the game does it. The goal for "first" is under
// 250 ms on the development machine (release build). Also the cost and allocations of one idle frame
// of the loaded city, the floor the population adds to.

#include <benchmark/benchmark.h>

#include "content/city_layout.h"
#include "content/city_plan.h"
#include "content/city_scenes.h"
#include "counting_allocator.h"
#include "frame_measure.h"
#include "platform/core/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"

namespace {

void BM_PlanFirst(benchmark::State& state) {
    for (auto _ : state) {
        const content::CityLayoutLoad load = content::load_city_layout(content::city_layout_path("first"));
        if (!load) {
            state.SkipWithError(load.error.c_str());
            return;
        }
        const content::CityPlan plan = content::plan_city(*load.layout);
        benchmark::DoNotOptimize(plan.rings.size());
    }
}
BENCHMARK(BM_PlanFirst)->Unit(benchmark::kMillisecond);

void BM_LoadCity(benchmark::State& state, const char* city) {
    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    platform::NavigationWorld navigation(engine);
    content::register_scenes(engine);
    for (auto _ : state) {
        if (!engine.load_scene_now(city)) state.SkipWithError("no scene");
    }
    int drawn = 0, nodes = 0;
    for (const auto& object : engine.scene().objects()) {
        drawn += object->get_component<platform::MeshRenderer>() != nullptr;
        nodes += object->name().rfind("node_", 0) == 0;
    }
    state.counters["nodes"] = nodes;
    state.counters["objects"] = static_cast<double>(engine.scene().object_count());
    state.counters["draw_calls"] = drawn;
    state.counters["colliders"] = physics.collider_count();
    state.counters["nav_ms"] = navigation.last_build().milliseconds;
    state.counters["nav_tiles"] = navigation.last_build().tiles;
    state.counters["nav_polygons"] = navigation.last_build().polygons;
}
BENCHMARK_CAPTURE(BM_LoadCity, first, "first")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadCity, secnd, "secnd")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleFrameFirst(benchmark::State& state) {
    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    platform::NavigationWorld navigation(engine);
    content::register_scenes(engine);
    engine.load_scene_now("first");
    bench_support::measure_frames(state, engine, 60);
}
BENCHMARK(BM_IdleFrameFirst)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
