#include "app/headless_run.h"

#include <cmath>
#include <cstdio>

namespace app {
namespace {

void print_summary(const char* label, const platform::Engine& engine) {
    const platform::TimeState& t = engine.time();
    std::printf("%s scene=%s frame=%lld game_time=%.2f objects=%zu behaviours=%zu invokes=%zu routines=%d\n",
                label, engine.scene().name().c_str(), static_cast<long long>(t.frame_count), t.time,
                engine.scene().object_count(), engine.behaviour_count(), engine.pending_invokes().size(),
                engine.running_routine_count());
}

}  // namespace

int run_headless(platform::Engine& engine, long frames, platform::InputScript* script) {
    constexpr float k_frame = 1.0f / 60.0f;
    double next_report = 1.0;
    for (long i = 0; i < frames; ++i) {
        if (script) script->apply_due(engine);
        engine.step(k_frame);
        while (engine.time().time + 1e-6 >= next_report) {
            print_summary("second", engine);
            next_report += 1.0;
        }
    }
    print_summary("final", engine);
    std::fflush(stdout);
    return 0;
}

}  // namespace app
