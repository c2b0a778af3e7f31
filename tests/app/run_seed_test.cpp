#include "app/run_seed.h"

#include <gtest/gtest.h>

namespace {

// The seeded clock's millisecond field moves with the run's real time from the seed's own field and
// wraps at 1000, so a reseed from it at the same moment of two runs draws the same numbers.
TEST(RunWallClock, FollowsTheRunFromTheSeedsMillisecond) {
    struct Case {
        std::uint32_t seed;
        int frames;  // of 1/60 s
        int millisecond;
    };
    const Case cases[] = {
        {1234, 0, 234}, {1234, 1, 250},        {1234, 60, 234},
        {999, 1, 15},   {4294967295u, 0, 295}, {4294967295u, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seed) + " after " + std::to_string(c.frames));
        platform::Engine engine;
        for (int i = 0; i < c.frames; ++i)
            engine.step(1.0f / 60.0f);
        app::RunWallClock clock(engine, c.seed);
        EXPECT_EQ(clock.millisecond(), c.millisecond);
    }
}

TEST(RunWallClock, ASeededRunReseedsFromItAndRepeats) {
    platform::Engine engine;
    app::RunWallClock clock(engine, 77);
    auto draws = [&] {
        app::start_seeded_run(77, clock);
        const float first = platform::random_value();
        platform::reseed_from_clock_millisecond();
        return std::pair(first, platform::random_range_int(0, 1000000));
    };
    const auto a = draws();
    const auto b = draws();
    platform::set_wall_clock(nullptr);
    EXPECT_EQ(a, b);
}

}  // namespace
