#pragma once
// What makes a run repeat: the seed of the game's random generator and a wall clock that follows game
// time from that seed, so the millisecond reseeds repeat with the run instead of with the real clock.

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/math/random.h"

namespace app {

// A seed for a run that was given none: from the system's random source, so launches differ.
std::uint32_t pick_seed();

// The local time's millisecond field of a run with a seed: the seed's own millisecond (seed mod 1000)
// plus the engine's real seconds since start, so it moves with the run and is the same in every run
// with that seed and the same frame times.
class RunWallClock final : public platform::WallClock {
public:
    RunWallClock(const platform::Engine& engine, std::uint32_t seed) : engine_(engine), seed_(seed) {}
    int millisecond() const override;

private:
    const platform::Engine& engine_;
    std::uint32_t seed_;
};

// Seeds the global generator and installs `clock` (kept alive by the caller for the run).
void start_seeded_run(std::uint32_t seed, RunWallClock& clock);

}  // namespace app
