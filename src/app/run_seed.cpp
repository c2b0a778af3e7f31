/*
 * Draws a run's seed and derives a wall-clock millisecond from it and engine time.
 */
#include "app/run_seed.h"

#include <cmath>
#include <random>

namespace app {

std::uint32_t pick_seed() {
    std::random_device source;
    return static_cast<std::uint32_t>(source());
}

int RunWallClock::millisecond() const {
    const double ms = std::floor(engine_.time().unscaled_time * 1000.0);
    const auto since_start = static_cast<std::uint64_t>(ms > 0.0 ? ms : 0.0);
    // Seed 1234 at 2.5 s gives (234 + 2500) % 1000 = 734.
    return static_cast<int>((seed_ % 1000u + since_start) % 1000u);
}

void start_seeded_run(std::uint32_t seed, RunWallClock& clock) {
    platform::random_reseed(seed);
    platform::set_wall_clock(&clock);
}

}  // namespace app
