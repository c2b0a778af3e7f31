#pragma once
// The common frame benchmark: warm the scene up, then one engine frame of 1/60 s per iteration, with
// the heap allocations of the measured frames reported as "allocs_per_frame".

#include <benchmark/benchmark.h>

#include <algorithm>

#include "counting_allocator.h"
#include "platform/core/engine.h"

namespace bench_support {

inline void measure_frames(benchmark::State& state, platform::Engine& engine, int warm_frames) {
    for (int i = 0; i < warm_frames; ++i)
        engine.step(1.0f / 60.0f);
    const long long before = allocation_count();
    long long frames = 0;
    for (auto _ : state) {
        engine.step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocation_count() - before) / static_cast<double>(std::max(1LL, frames));
}

}  // namespace bench_support
