/*
 * Turns the generator's 32-bit draws into integers, floats and points, and offers the same through
 * free functions that share one process-wide generator. A replaceable wall clock sits beside it,
 * and its millisecond can reseed that shared generator. Nothing here takes a lock.
 */
#include "platform/math/random.h"

#include <chrono>

namespace platform {

int Random::range_int(int a, int b) {
    // An empty or reversed range returns a without using up a draw, so the sequence does not
    // advance.
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);  // 1 .. 2^32 - 1
    // Reject the top sliver that does not divide evenly, so every value is equally likely.
    const std::uint64_t range = std::uint64_t{1} << 32;
    // For a span of 6, 2^32 % 6 is 4, so the limit is 4294967292 and the four highest draws are
    // repeated.
    const std::uint64_t limit = range - range % span;
    std::uint64_t bits = next_bits();
    while (bits >= limit)
        bits = next_bits();
    // The sum is made in 64 bits because bits % span can exceed the range of int when a is far
    // below zero.
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(bits % span));
}

// Keeps the top 24 bits; dividing by 2^24 - 1 makes both 0 and 1 reachable.
float Random::unit_from_bits(std::uint32_t bits) {
    return static_cast<float>(static_cast<double>(bits >> 8) / 16777215.0);
}

float Random::range_float(float a, float b) {
    // In double so that the all-ones draw gives exactly b: a + (b - a) * 1 == b.
    const double unit = unit_from_bits(next_bits());
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

float Random::value() {
    return unit_from_bits(next_bits());
}

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        // Separate statements fix the order x, y, z, which constructor arguments would not. Points
        // outside the ball are redrawn, so the number of draws used varies.
        const float x = range_float(-1.0f, 1.0f);
        const float y = range_float(-1.0f, 1.0f);
        const float z = range_float(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return Vec3(x, y, z);
    }
}

Random& global_random() {
    static Random instance([] {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count() ^
                         std::chrono::steady_clock::now().time_since_epoch().count();
        // Folds the upper half into the lower, which the cast alone would discard.
        return static_cast<std::uint32_t>(now ^ (now >> 32));
    }());
    return instance;
}

int random_range_int(int a, int b) {
    return global_random().range_int(a, b);
}
float random_range_float(float a, float b) {
    return global_random().range_float(a, b);
}
float random_value() {
    return global_random().value();
}
Vec3 random_inside_unit_sphere() {
    return global_random().inside_unit_sphere();
}
void random_reseed(std::uint32_t seed) {
    global_random().reseed(seed);
}
Random::State random_state() {
    return global_random().state();
}
void set_random_state(const Random::State& state) {
    global_random().set_state(state);
}

int SystemWallClock::millisecond() const {
    // Time zones shift by whole minutes, so the local millisecond field equals the one since the epoch.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const auto field = ms % 1000;
    // Before 1970 the remainder is negative: -1 becomes 999.
    return static_cast<int>(field < 0 ? field + 1000 : field);
}

namespace {

WallClock* g_installed_clock = nullptr;

}  // namespace

const WallClock& wall_clock() {
    static const SystemWallClock system_clock;
    if (g_installed_clock) return *g_installed_clock;
    return system_clock;
}

// The clock is not owned and must outlive its installation. Passing the returned pointer back
// restores the earlier state, null standing for the system clock.
WallClock* set_wall_clock(WallClock* clock) {
    WallClock* previous = g_installed_clock;
    g_installed_clock = clock;
    return previous;
}

std::uint32_t reseed_from_clock_millisecond() {
    const auto seed = static_cast<std::uint32_t>(wall_clock().millisecond());
    random_reseed(seed);
    return seed;
}

}  // namespace platform
