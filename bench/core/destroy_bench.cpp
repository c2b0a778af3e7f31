// Cost of destroying objects against the number of objects in the scene: one frame that destroys k
// objects (20 or 200) spread over a scene of N, next to the same frame with nothing destroyed. The
// difference between k = 200 and k = 20 over 180 is the cost of one more destroy, which should not
// grow with N; what a destroying frame costs beyond that once is the scene's lists being compacted.
// Each object carries one behaviour with no frame callbacks (as the city's path-node colliders do);
// the destroyed ones are made again outside the timing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace {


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

void frame_destroying(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    const int k_destroys = static_cast<int>(state.range(1));
    const std::size_t stride = crowd.objects.size() / static_cast<std::size_t>(k_destroys);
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

BENCHMARK(frame_destroying)->ArgsProduct({{1000, 10000}, {20, 200}})->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_destroying_none)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
