// Cost of destroying objects against the number of objects in the scene: one frame that destroys 200
// objects spread over a scene of N, next to the same frame with nothing destroyed; the difference
// over 200 is the cost of one destroy, which should not grow with N. Each object carries one behaviour
// with no frame callbacks (as the city's path-node colliders do); the destroyed ones are made again
// outside the timing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace {

constexpr int k_destroys = 200;

class Still : public platform::Behaviour {
    BOROUGH_COMPONENT(Still)
};

struct Crowd {
    platform::Engine engine;
    std::vector<platform::GameObject*> objects;

    explicit Crowd(int count) {
        engine.register_scene("crowd", [](platform::Scene&) {});
        engine.load_scene_now("crowd");
        for (int i = 0; i < count; ++i)
            objects.push_back(&make());
        for (int i = 0; i < 10; ++i)
            engine.step(1.0f / 60.0f);
    }
    platform::GameObject& make() {
        platform::GameObject& o = engine.scene().create_object("still");
        o.add_component<Still>();
        return o;
    }
};

void frame_destroying_200(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    const std::size_t stride = crowd.objects.size() / k_destroys;
    for (auto _ : state) {
        for (int i = 0; i < k_destroys; ++i)
            platform::destroy(*crowd.objects[static_cast<std::size_t>(i) * stride]);
        crowd.engine.step(1.0f / 60.0f);
        state.PauseTiming();
        for (int i = 0; i < k_destroys; ++i)
            crowd.objects[static_cast<std::size_t>(i) * stride] = &crowd.make();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(crowd.engine.scene().object_count());
}

void frame_destroying_none(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.engine.step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(crowd.engine.scene().object_count());
}

}  // namespace

BENCHMARK(frame_destroying_200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_destroying_none)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
