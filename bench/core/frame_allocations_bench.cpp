// Cost and heap allocations of the bare frame loop: behaviours updating, delayed calls firing and
// being rescheduled, routines waiting and resuming, objects switched off and on. Once warm, a frame
// must not touch the heap.

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "frame_measure.h"

#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace {

class Worker : public platform::Behaviour {
    BOROUGH_COMPONENT(Worker)
public:
    int ticks = 0;
    static void declare(auto& t) {
        t.operation("tick", &Worker::tick);
        t.operation("pulse", &Worker::pulse);
    }
    void start() override { start_routine("pulse"); }
    void update() override { transform().rotate(platform::Vec3(0.0f, 0.5f, 0.0f)); }
    void late_update() override {
        if (platform::frame_count() % 30 == 0) invoke("tick", 0.25f);
    }
    void tick() { ++ticks; }
    platform::Routine pulse() {
        for (;;) {
            co_await platform::wait_seconds(0.1f);
            co_await platform::next_frame();
        }
    }
};

// Switches one pooled object off and on every frame, as the population manager does.
class Pooler : public platform::Behaviour {
    BOROUGH_COMPONENT(Pooler)
public:
    std::vector<platform::GameObject*> pool;
    std::size_t next = 0;
    void update() override {
        if (pool.empty()) return;
        platform::GameObject* o = pool[next++ % pool.size()];
        o->set_active(!o->active_self());
    }
};

void build(platform::Engine& engine, int workers) {
    engine.register_scene("bench", [workers](platform::Scene& scene) {
        Pooler& pooler = scene.create_object("pooler").add_component<Pooler>();
        for (int i = 0; i < workers; ++i) {
            platform::GameObject& o = scene.create_object("worker");
            o.add_component<Worker>();
            if (i % 4 == 0) pooler.pool.push_back(&o);
        }
    });
    engine.load_scene_now("bench");
}

void frame_loop(benchmark::State& state) {
    platform::Engine engine;
    build(engine, static_cast<int>(state.range(0)));
    bench_support::measure_frames(state, engine, 240);  // warm: pools, lists, frames
    state.counters["behaviours"] = static_cast<double>(engine.behaviour_count());
}

}  // namespace

BENCHMARK(frame_loop)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK_MAIN();
