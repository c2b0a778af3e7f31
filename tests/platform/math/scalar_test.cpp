/*
 * Pins down the scalar helpers: interpolation, stepping, wrapping, angle differences, critically
 * damped smoothing, comparison, rounding and number text. Most tests run a table of inputs that
 * puts ordinary values next to edge cases such as zero ranges, infinities and halves. Exact
 * equality marks results that must land on a value, while a tolerance marks computed ones. The
 * smoothing tests feed value and velocity from one call into the next, since the helper keeps its
 * state in the caller's variables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/scalar.h"

namespace platform {
namespace {

TEST(MathScalar, LerpClampsTButUnclampedDoesNot) {
    struct Case {
        float t, clamped, unclamped;
    };
    // t outside [0, 1] happens in the game: frame time x 250 turns, forward amount 2.
    const std::vector<Case> cases{
        {-1.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f},   {0.25f, 2.5f, 2.5f},
        {1.0f, 10.0f, 10.0f},  {2.0f, 10.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, c.t), c.clamped);
        EXPECT_FLOAT_EQ(lerp_unclamped(0.0f, 10.0f, c.t), c.unclamped);
    }
    // Clamping t from 5 to 1 gives 20; the unclamped form would run on to 80 - 300 = -220.
    EXPECT_FLOAT_EQ(lerp(80.0f, 20.0f, 5.0f), 20.0f);
    // 0.065 + (-1.11 - 0.065) * 1 misses -1.11 by a rounding step; a full factor lands on the target.
    EXPECT_EQ(lerp(0.065f, -1.11f, 1.0f), -1.11f);
    EXPECT_EQ(lerp(0.065f, -1.11f, 250.0f * 0.02f), -1.11f);
}

TEST(MathScalar, InverseLerpAndSmoothStepClampT) {
    EXPECT_FLOAT_EQ(inverse_lerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(inverse_lerp(2.0f, 4.0f, 9.0f), 1.0f);
    // A descending range works as well: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(inverse_lerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(inverse_lerp(3.0f, 3.0f, 3.0f), 0.0f);  // empty range: no 0 / 0

    struct Case {
        float t, expected;
    };
    for (const Case& c : std::vector<Case>{{-1.0f, -1.0f},
                                           {0.0f, -1.0f},
                                           {0.25f, -0.6875f},
                                           {0.5f, 0.0f},
                                           {0.75f, 0.6875f},
                                           {1.0f, 1.0f},
                                           {3.0f, 1.0f}}) {
        SCOPED_TRACE(c.t);
        // The third argument is the blend factor, not a value between two edges. At 0.25 the curve
        // 3t^2 - 2t^3 gives 0.15625, and -1 + 2 * 0.15625 = -0.6875.
        EXPECT_FLOAT_EQ(smooth_step(-1.0f, 1.0f, c.t), c.expected);
    }
}

TEST(MathScalar, MoveTowardsLandsExactlyOnTarget) {
    // 0.065 + (-1.11 - 0.065) is -1.1099999 in floats: landing must return the target itself.
    EXPECT_EQ(move_towards(0.065f, -1.11f, 2.0f), -1.11f);
    // The distance is 7, so a step of 100 has to stop at the target.
    EXPECT_EQ(move_towards(5.0f, -2.0f, 100.0f), -2.0f);
    EXPECT_FLOAT_EQ(move_towards(5.0f, -2.0f, 1.5f), 3.5f);

    float value = 0.0f;
    int steps = 0;
    // The loop ends on exact equality: 0.3, 0.6, 0.9, then the shortened last step to 1, which
    // makes 4. The limit of 10 keeps a near miss from looping forever.
    while (value != 1.0f && steps < 10) {
        const float next = move_towards(value, 1.0f, 0.3f);
        EXPECT_LE(next, 1.0f);
        value = next;
        ++steps;
    }
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(steps, 4);
}

TEST(MathScalar, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    // Wrapping goes downwards for negative input: -90 is one turn below the range, so it becomes
    // 270, where std::fmod would leave -90.
    const std::vector<Case> cases{
        {0.25f, 1.0f, 0.25f},
        {1.0f, 1.0f, 0.0f},
        {1.25f, 1.0f, 0.25f},
        {-0.25f, 1.0f, 0.75f},
        {725.0f, 360.0f, 5.0f},
        {-90.0f, 360.0f, 270.0f},
        {-360.0f, 360.0f, 0.0f},
        {-1e-9f, 1.0f, 0.0f},  // rounds to 1 - 0 = 1 in floats: must still land
                               // inside [0, 1)
        {3.0f, 0.0f, 0.0f},    // no length: 0 rather than NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t << " wrapped by " << c.length);
        const float r = repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(r, c.expected);
        // With length 0 the range [0, 0) is empty and no result could satisfy the bounds.
        if (c.length > 0.0f) {
            // EXPECT_FLOAT_EQ accepts neighbouring floats, so the range needs its own strict
            // checks: a result equal to length could index one past the end.
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, c.length);
        }
    }
}

TEST(MathScalar, DeltaAngleIsShortestSignedDifference) {
    struct Case {
        float current, target, expected;
    };
    // The raw difference is shifted by whole turns into (-180, 180]: 10 to 350 is 340 - 360 = -20.
    // An exact half turn is ambiguous and comes out as +180 in both directions.
    const std::vector<Case> cases{
        {0.0f, 90.0f, 90.0f},   {0.0f, -90.0f, -90.0f},  {10.0f, 350.0f, -20.0f},   {350.0f, 10.0f, 20.0f},
        {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {180.0f, 0.0f, 180.0f},    {0.0f, 181.0f, -179.0f},
        {0.0f, 540.0f, 180.0f}, {720.0f, 0.0f, 0.0f},    {-170.0f, 170.0f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        const float d = delta_angle(c.current, c.target);
        EXPECT_FLOAT_EQ(d, c.expected);
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathScalar, AngleHelpersTakeTheShortArc) {
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0. Callers
    // that need [0, 360) must wrap it themselves.
    EXPECT_FLOAT_EQ(lerp_angle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(lerp_angle(350.0f, 10.0f, 4.0f), 370.0f);  // clamped t
    EXPECT_FLOAT_EQ(move_towards_angle(350.0f, 10.0f, 5.0f), 355.0f);
    // Landing returns the target as it was passed, 10, and not the equivalent 370 that lerp_angle
    // gives above.
    EXPECT_EQ(move_towards_angle(350.0f, 10.0f, 20.0f), 10.0f);  // within the step: exactly the target
    EXPECT_EQ(move_towards_angle(350.0f, 10.0f, 25.0f), 10.0f);
}

// The result is +1 or -1 and not 0, so multiplying by it keeps the magnitude. -0 counts as
// positive because it compares equal to 0; a test of the sign bit would get that row wrong.
TEST(MathScalar, SignOfZeroIsPlusOne) {
    struct Case {
        float value, expected;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 1.0f},
                                           {-0.0f, 1.0f},
                                           {2.5f, 1.0f},
                                           {-3.0f, -1.0f},
                                           {k_smallest_float, 1.0f},
                                           {-k_infinity, -1.0f}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sign(c.value), c.expected);
    }
}

TEST(MathScalar, IeeeInfinitiesAndDenormalsBehave) {
    // Built without fast-math: these hold only with IEEE semantics.
    volatile float zero = 0.0f;
    EXPECT_EQ(1.0f / zero, k_infinity);
    EXPECT_EQ(-1.0f / zero, -k_infinity);
    EXPECT_EQ(1.0f / k_infinity, 0.0f);
    // -0 == 0 is true, so only the sign bit can tell the two apart.
    EXPECT_TRUE(std::signbit(1.0f / -k_infinity));  // x / -inf is -0
    EXPECT_TRUE(std::isinf(k_infinity));
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_FLOAT_EQ(k_smallest_float, 1.401298e-45f);
    EXPECT_GT(k_smallest_float, 0.0f);
    // "Time stopped" is a time scale below the smallest float: only 0 qualifies.
    EXPECT_TRUE(0.0f < k_smallest_float);
    EXPECT_FALSE(1e-30f < k_smallest_float);
    EXPECT_EQ(k_half_pi, 1.5707964f);
    EXPECT_FLOAT_EQ(90.0f * k_deg_to_rad, k_half_pi);
    EXPECT_FLOAT_EQ(k_half_pi * k_rad_to_deg, 90.0f);
}

// First free frame: the rate is 2 / 0.3 = 6.667 and the decay factor for 0.02 s is about 0.87533.
// Velocity becomes 8.8889 * 0.87533 = 7.7807 and value 10 - 11.3333 * 0.87533 = 0.0796. With the
// cap, the distance acted on is limited to 5 * 0.3 = 1.5 instead of 10, so the first velocity is
// 0.15 times as large, 1.1671.
TEST(MathScalar, SmoothDampFollowsTheCriticallyDampedFormula) {
    // Reference values computed by hand from the formula (in double) for three consecutive frames.
    struct Step {
        float value, velocity;
    };
    struct Case {
        const char* name;
        float start, target, velocity, smooth_time, dt, max_speed;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"free approach",
         0.0f,
         10.0f,
         0.0f,
         0.3f,
         0.02f,
         k_infinity,
         {{0.0795709f, 7.7807287f}, {0.2947231f, 13.621441f}, {0.6104145f, 17.884925f}}},
        {"speed capped at 5",
         0.0f,
         10.0f,
         0.0f,
         0.3f,
         0.02f,
         5.0f,
         {{0.0119356f, 1.1671094f}, {0.0443034f, 2.0525030f}, {0.0921715f, 2.7241813f}}},
        {"downwards against an initial velocity",
         2.0f,
         -3.0f,
         -1.0f,
         0.5f,
         0.1f,
         k_infinity,
         {{1.6251609f, -5.7646933f}, {0.9540138f, -7.2789799f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = c.start, velocity = c.velocity;
        for (const Step& expected : c.steps) {
            // velocity is passed by reference and updated, so it has to live outside the loop.
            // Resetting it between frames would restart the motion from rest.
            value = smooth_damp(value, c.target, velocity, c.smooth_time, c.dt, c.max_speed);
            // The tolerance is relative for magnitudes above 1 and absolute below, so small early
            // values are not held to an impossible precision.
            EXPECT_NEAR(value, expected.value, 1e-5f * std::max(1.0f, std::fabs(expected.value)));
            EXPECT_NEAR(velocity, expected.velocity, 1e-4f * std::max(1.0f, std::fabs(expected.velocity)));
        }
    }
}

TEST(MathScalar, SmoothDampNeverOvershootsAndArrives) {
    struct Case {
        float start, target, smooth_time, dt;
    };
    // Long frames relative to the smoothing time are where an overshoot would show.
    const std::vector<Case> cases{
        {0.0f, 10.0f, 0.3f, 0.02f}, {0.0f, 10.0f, 0.05f, 0.1f},  {10.0f, -4.0f, 0.1f, 0.5f},
        {3.0f, 3.5f, 1.0f, 1.0f},   {-2.0f, 7.0f, 0.01f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.start << " -> " << c.target << ", smooth " << c.smooth_time << ", dt " << c.dt);
        // Multiplying by the direction lets one pair of checks serve rising and falling cases:
        // progress is positive and an overshoot is positive either way.
        const float direction = c.target > c.start ? 1.0f : -1.0f;
        float value = c.start, velocity = 0.0f;
        // Stops early once the value equals the target. Otherwise 2000 frames must be enough to
        // come within 0.001, which the check after the loop verifies.
        for (int i = 0; i < 2000 && value != c.target; ++i) {
            const float next = smooth_damp(value, c.target, velocity, c.smooth_time, c.dt);
            ASSERT_GE((next - value) * direction, 0.0f) << "moved away at step " << i;
            ASSERT_LE((next - c.target) * direction, 0.0f) << "overshot at step " << i;
            value = next;
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(MathScalar, SmoothDampGuardsZeroTimes) {
    struct Case {
        const char* name;
        float current, target, smooth_time, dt;
    };
    // A smoothing time of 0 (aiming sets it) and a frozen frame (time scale 0) must never produce NaN.
    const std::vector<Case> cases{
        {"zero smoothing time", 0.0f, 10.0f, 0.0f, 0.02f},
        {"negative smoothing time", 0.0f, 10.0f, -1.0f, 0.02f},
        {"frozen frame on the way", 0.0f, 10.0f, 0.3f, 0.0f},
        {"frozen frame at the target", 5.0f, 5.0f, 0.3f, 0.0f},
        {"frozen frame with zero smoothing", 5.0f, 5.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float velocity = 0.0f;
        float value = smooth_damp(c.current, c.target, velocity, c.smooth_time, c.dt);
        EXPECT_TRUE(std::isfinite(value));
        // The stored velocity matters as much as the value: a NaN in it would spread to later
        // frames even after the inputs are normal again.
        EXPECT_TRUE(std::isfinite(velocity));
        // The next ordinary frame still works from the stored velocity.
        value = smooth_damp(value, c.target, velocity, 0.3f, 0.02f);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_TRUE(std::isfinite(velocity));
    }
    float velocity = 0.0f;
    // With no time passed the value must stay exactly where it was, and a division by dt must not
    // creep in.
    EXPECT_EQ(smooth_damp(0.0f, 10.0f, velocity, 0.3f, 0.0f), 0.0f);             // frozen: no movement
    EXPECT_NEAR(smooth_damp(0.0f, 10.0f, velocity, 0.0f, 0.02f), 10.0f, 1e-3f);  // 0.0001 s: all but there
}

TEST(MathScalar, SmoothDampAngleTakesTheShortWayAcrossZero) {
    struct Case {
        float current, target, end;
    };
    // The unwrapped end point tells the direction taken: 350 -> 10 goes up through 360.
    for (const Case& c : std::vector<Case>{{350.0f, 10.0f, 370.0f},
                                           {10.0f, 350.0f, -10.0f},
                                           {-170.0f, 170.0f, -190.0f},
                                           {90.0f, 45.0f, 45.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        float value = c.current, velocity = 0.0f;
        // Taken from the unwrapped end, because the target misleads: going from 350 to 10 the
        // target is the smaller number, yet the motion is upwards.
        const float direction = c.end > c.current ? 1.0f : -1.0f;
        // 600 frames of 0.02 s are 12 seconds, sixty smoothing times, which is ample for settling.
        for (int i = 0; i < 600; ++i) {
            // The value is fed back without wrapping, so it runs past 360 and settles at 370 while
            // the target is still given as 10.
            const float next = smooth_damp_angle(value, c.target, velocity, 0.2f, 0.02f);
            ASSERT_GE((next - value) * direction, 0.0f) << "went the long way at step " << i;
            value = next;
        }
        EXPECT_NEAR(value, c.end, 1e-3f);
    }
    float velocity = 0.0f;
    EXPECT_TRUE(std::isfinite(smooth_damp_angle(350.0f, 10.0f, velocity, 0.0f, 0.02f)));
}

TEST(MathScalar, ApproximatelyIsRelative) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the operands: around a million 0.5 passes and 2 fails, while around
    // 1 a gap of 0.00001 is already too much. Against 0 it shrinks to almost nothing, so even
    // 1e-30 differs; a computed value that should be zero needs a fixed tolerance instead.
    for (const Case& c : std::vector<Case>{{1.0f, 1.0f + 1e-7f, true},
                                           {1.0f, 1.00001f, false},
                                           {0.0f, 0.0f, true},
                                           {0.0f, k_smallest_float, true},
                                           {0.0f, 1e-30f, false},
                                           {1e6f, 1e6f + 0.5f, true},
                                           {1e6f, 1e6f + 2.0f, false},
                                           {-3.0f, 3.0f, false}}) {
        SCOPED_TRACE(::testing::Message() << c.a << " ~ " << c.b);
        EXPECT_EQ(approximately(c.a, c.b), c.expected);
    }
}

TEST(MathScalar, RoundingAndFormattingTakeHalvesAwayFromZero) {
    struct Case {
        float value;
        int rounded;
        const char* text;
    };
    // Halves go outwards, so 2.5 gives 3 where rounding to even would give 2. Small negatives such
    // as -0.4 must print as 0 without a minus sign.
    const std::vector<Case> cases{
        {0.5f, 1, "1"},
        {1.5f, 2, "2"},
        {2.5f, 3, "3"},
        {-0.5f, -1, "-1"},
        {-2.5f, -3, "-3"},
        {2.49f, 2, "2"},
        {-0.4f, 0, "0"},
        {-0.0f, 0, "0"},
        {0.0f, 0, "0"},
        {12.7f, 13, "13"},
        {1234567.0f, 1234567, "1234567"},
        {-99.5f, -100, "-100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_to_int(c.value), c.rounded);
        // The number and its text must agree on every row, so a displayed value matches the one
        // calculated with.
        EXPECT_EQ(format_whole(c.value), c.text);
    }
    // Converting a float outside the int range is undefined in C++, so the result is held at the
    // nearest limit. NaN has no nearest integer and becomes 0.
    EXPECT_EQ(round_to_int(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(round_to_int(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(round_to_int(std::nanf("")), 0);
    EXPECT_EQ(format_whole(k_infinity), "Infinity");
    EXPECT_EQ(format_whole(-k_infinity), "-Infinity");
    EXPECT_EQ(format_whole(std::nanf("")), "NaN");
    // 3000000000 exceeds the int maximum of 2147483647, so the text cannot be made by way of
    // round_to_int, which would saturate.
    EXPECT_EQ(format_whole(3e9f), "3000000000");  // beyond int: still digits, no overflow
}

TEST(MathScalar, IntToTextIsPlainDecimal) {
    EXPECT_EQ(int_to_text(0), "0");
    EXPECT_EQ(int_to_text(1500), "1500");
    EXPECT_EQ(int_to_text(-25), "-25");
    // The smallest int has no positive counterpart, so code that negates first and then prints
    // digits would overflow here.
    EXPECT_EQ(int_to_text(std::numeric_limits<int>::min()), "-2147483648");
}

}  // namespace
}  // namespace platform
