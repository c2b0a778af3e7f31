#pragma once
// The game's one random generator, and the wall clock whose millisecond field reseeds it.
// Main thread only, like the rest of the game.
//
// The generator is std::mt19937 (32-bit Mersenne Twister, bit-exact across standard libraries). The
// mapping from its output to ranges is written here rather than taken from <random>'s distributions,
// whose algorithms differ between standard libraries: the draws after a reseed are a pure function of the
// seed on every build.

#include <cstdint>
#include <random>

#include "platform/math/types.h"

namespace platform {

class Random {
public:
    using State = std::mt19937;  // copyable and comparable: save and restore it in tests

    explicit Random(std::uint32_t seed = State::default_seed) : engine_(seed) {}

    void reseed(std::uint32_t seed) { engine_.seed(seed); }

    // Integer in [a, b): b is never drawn. b <= a gives a (an empty range must not be undefined).
    int range_int(int a, int b);
    // Float in [a, b] with both ends reachable (b < a draws from [b, a]). 2^24 evenly spaced values.
    float range_float(float a, float b);
    // [0, 1], both ends included.
    float value();
    // Uniform in the ball of radius 1 (by rejection from the cube).
    Vec3 inside_unit_sphere();

    std::uint32_t next_bits() { return static_cast<std::uint32_t>(engine_()); }

    // The float mapping: the top 24 bits spread over [0, 1]; all zeros give 0, all ones give exactly 1.
    static float unit_from_bits(std::uint32_t bits);

    const State& state() const { return engine_; }
    void set_state(const State& state) { engine_ = state; }

private:
    State engine_;
};

// The process-wide generator. Seeded once from the system clock at first use, so launches differ;
// tests and deterministic runs reseed it.
Random& global_random();

int random_range_int(int a, int b);
float random_range_float(float a, float b);
float random_value();
Vec3 random_inside_unit_sphere();
void random_reseed(std::uint32_t seed);
Random::State random_state();
void set_random_state(const Random::State& state);

class WallClock {
public:
    virtual ~WallClock() = default;
    // The local time's millisecond field, 0..999.
    virtual int millisecond() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    int millisecond() const override;
};

// The clock in use: the system clock unless a test installed another.
const WallClock& wall_clock();
// Installs clock (nullptr restores the system clock); returns the previous one installed (nullptr for
// the system clock). The caller keeps ownership and keeps it alive while installed.
WallClock* set_wall_clock(WallClock* clock);

// Reseeds the global generator with the clock's millisecond field, so two draws within the same
// millisecond repeat each other. Returns the seed used.
std::uint32_t reseed_from_clock_millisecond();

}  // namespace platform
