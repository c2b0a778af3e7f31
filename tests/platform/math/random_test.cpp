#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/math/random.h"

namespace platform {
namespace {

// Tests reseed the global generator; put its state back so test order never matters.
class MathRandom : public ::testing::Test {
protected:
    void SetUp() override { saved_ = random_state(); }
    void TearDown() override { set_random_state(saved_); }

private:
    Random::State saved_;
};

class FixedClock final : public WallClock {
public:
    explicit FixedClock(int ms) : ms_(ms) {}
    int millisecond() const override { return ms_; }
    void set(int ms) { ms_ = ms; }

private:
    int ms_;
};

// Installs a clock for one test and restores whatever was there before.
class ClockScope {
public:
    explicit ClockScope(WallClock* clock) : previous_(set_wall_clock(clock)) {}
    ~ClockScope() { set_wall_clock(previous_); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    WallClock* previous_;
};

TEST_F(MathRandom, IntegerDrawsCoverTheRangeAndExcludeTheTop) {
    struct Case {
        int a, b;
    };
    // The game's ranges: [0,2), [0,3), [0,4), [4,10), [500,2000) = 500 to 1999; plus negatives.
    for (const Case& c : std::vector<Case>{{0, 2}, {0, 3}, {0, 4}, {4, 10}, {-3, 2}, {500, 2000}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
        random_reseed(7);
        std::set<int> seen;
        const int draws = std::max(400, (c.b - c.a) * 20);
        for (int i = 0; i < draws; ++i) {
            const int v = random_range_int(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a) << "some value never drawn";
    }
}

TEST_F(MathRandom, EmptyIntegerRangeGivesItsStart) {
    struct Case {
        int a, b;
    };
    // A scene value can make [20, radius) empty: the draw must return a, never undefined behaviour.
    for (const Case& c :
         std::vector<Case>{{5, 5}, {5, 3}, {20, 0}, {-1, -2}, {INT_MAX, INT_MIN}, {0, 1} /* one value */}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(random_range_int(c.a, c.b), c.a);
    }
    for (int i = 0; i < 200; ++i) {
        const int v = random_range_int(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST_F(MathRandom, FloatDrawsIncludeBothEnds) {
    // The mapping reaches exactly 0 and exactly 1, so a + (b - a) * unit reaches both a and b.
    EXPECT_EQ(Random::unit_from_bits(0u), 0.0f);
    EXPECT_EQ(Random::unit_from_bits(0xFFu), 0.0f);  // only the top 24 bits count
    EXPECT_EQ(Random::unit_from_bits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::unit_from_bits(0xFFFFFF00u), 1.0f);
    EXPECT_LT(Random::unit_from_bits(0xFFFFFEFFu), 1.0f);
    EXPECT_FLOAT_EQ(Random::unit_from_bits(0x80000000u), 0.5f);

    // A range one float step wide: both ends come up.
    random_reseed(3);
    const float a = 1.0f, b = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(random_range_float(a, b));
    EXPECT_EQ(seen, (std::set<float>{a, b}));

    struct Case {
        float a, b;
    };
    // Shake offsets, melee waits, spread, flicker seeds; and a reversed range.
    for (const Case& c : std::vector<Case>{{1.0f, 4.0f}, {-0.09f, 0.09f}, {0.0f, 6.0f}, {4.0f, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << "]");
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 500; ++i) {
            const float v = random_range_float(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    EXPECT_EQ(random_range_float(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 500; ++i) {
        const float v = random_value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST_F(MathRandom, ReseedRepeatsTheSequence) {
    const auto draw_mix = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(static_cast<float>(random_range_int(0, 1000)));
            out.push_back(random_range_float(-1.0f, 1.0f));
            out.push_back(random_inside_unit_sphere().x);
        }
        return out;
    };
    random_reseed(42);
    const std::vector<float> first = draw_mix();
    random_reseed(42);
    EXPECT_EQ(draw_mix(), first);
    random_reseed(43);
    EXPECT_NE(draw_mix(), first);

    // A private generator with the same seed draws the same: the sequence depends on the seed alone.
    Random own(42);
    random_reseed(42);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(own.range_int(0, 1 << 20), random_range_int(0, 1 << 20));

    // Saving and restoring the state replays the draws.
    const Random::State state = random_state();
    const int x = random_range_int(0, 1 << 30);
    set_random_state(state);
    EXPECT_EQ(random_range_int(0, 1 << 30), x);
}

TEST_F(MathRandom, DrawsAfterASeedAreStableAcrossBuilds) {
    // Pinned values (checked against a separate implementation of the reference generator): a change of
    // engine or mapping would change every reseeded draw in the game.
    random_reseed(123);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(random_range_int(500, 2000));
    EXPECT_EQ(ints, (std::vector<int>{882, 789, 602, 1610, 1080, 1342}));
    random_reseed(123);
    EXPECT_FLOAT_EQ(random_range_float(0.0f, 6.0f), 4.1788149f);
}

TEST_F(MathRandom, ClockMillisecondReseedUsesTheInjectedClock) {
    FixedClock clock(417);
    const ClockScope scope(&clock);
    EXPECT_EQ(wall_clock().millisecond(), 417);

    EXPECT_EQ(reseed_from_clock_millisecond(), 417u);
    const int offer = random_range_int(500, 2000);
    random_range_int(0, 10);  // other draws in between do not matter
    // Two launches within the same millisecond draw the same amount.
    reseed_from_clock_millisecond();
    EXPECT_EQ(random_range_int(500, 2000), offer);
    random_reseed(417);
    EXPECT_EQ(random_range_int(500, 2000), offer);

    clock.set(0);
    EXPECT_EQ(reseed_from_clock_millisecond(), 0u);
    clock.set(999);
    EXPECT_EQ(reseed_from_clock_millisecond(), 999u);
}

TEST_F(MathRandom, SystemClockMillisecondFieldAndClockSwap) {
    const SystemWallClock system;
    for (int i = 0; i < 50; ++i) {
        const int ms = system.millisecond();
        ASSERT_GE(ms, 0);
        ASSERT_LE(ms, 999);
    }
    FixedClock a(1), b(2);
    EXPECT_EQ(set_wall_clock(&a), nullptr);
    EXPECT_EQ(set_wall_clock(&b), &a);
    EXPECT_EQ(wall_clock().millisecond(), 2);
    EXPECT_EQ(set_wall_clock(nullptr), &b);
    EXPECT_NE(dynamic_cast<const SystemWallClock*>(&wall_clock()), nullptr);
}

TEST_F(MathRandom, InsideUnitSphereStaysInTheBall) {
    random_reseed(11);
    Vec3 sum(0.0f);
    int beyond_half = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 p = random_inside_unit_sphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        sum += p;
        if (glm::length(p) > 0.5f) ++beyond_half;
    }
    EXPECT_LT(glm::length(sum / 2000.0f), 0.05f);
    // Uniform in volume: 7/8 of the points lie beyond half the radius.
    EXPECT_NEAR(beyond_half / 2000.0f, 0.875f, 0.03f);
}

}  // namespace
}  // namespace platform
