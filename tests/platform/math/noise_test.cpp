/*
 * The noise function is sampled for its range, smoothness, lattice values, repetition and handling
 * of extreme inputs. Properties are tested rather than a table of outputs, apart from the fixed
 * value of 0.5 at whole-number points and for non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/noise.h"
#include "platform/math/scalar.h"

namespace platform {
namespace {

TEST(MathNoise, StaysInZeroToOneAndVaries) {
    // The limits start at opposite ends so that the first sample replaces them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            // The uneven steps land at varied places within the cells, on both sides of zero.
            const float v = perlin_noise(-40.0f + i * 0.2713f, -40.0f + j * 0.3119f);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Staying in range is not enough: a constant would pass without these two checks.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(MathNoise, IsContinuousIncludingAcrossCellEdges) {
    // The slope of this noise is bounded (a few units per unit), so tiny steps give tiny changes.
    for (int i = 0; i < 2000; ++i) {
        const float x = -20.0f + i * 0.0213f, y = 7.0f - i * 0.0171f;
        const float v = perlin_noise(x, y);
        // A step of 0.001 may change the result by 0.005, which allows a slope of up to 5.
        ASSERT_NEAR(perlin_noise(x + 1e-3f, y), v, 5e-3f) << x << ", " << y;
        ASSERT_NEAR(perlin_noise(x, y + 1e-3f), v, 5e-3f) << x << ", " << y;
    }
    // 255 and 256 are included because the pattern repeats after 256, so an error in the wrap
    // would show as a jump there.
    for (float edge : {-3.0f, 0.0f, 1.0f, 17.0f, 255.0f, 256.0f}) {
        EXPECT_NEAR(perlin_noise(edge - 1e-4f, 0.37f), perlin_noise(edge + 1e-4f, 0.37f), 1e-3f) << edge;
        EXPECT_NEAR(perlin_noise(0.61f, edge - 1e-4f), perlin_noise(0.61f, edge + 1e-4f), 1e-3f) << edge;
    }
}

TEST(MathNoise, LatticePointsPeriodAndOddInputs) {
    for (float x : {-5.0f, 0.0f, 3.0f, 100.0f}) {
        for (float y : {-1.0f, 0.0f, 7.0f})
            EXPECT_EQ(perlin_noise(x, y), 0.5f) << x << ", " << y;
    }
    EXPECT_FLOAT_EQ(perlin_noise(1.3f, 2.7f), perlin_noise(1.3f, 2.7f));
    // Both shifts are whole multiples of the period: +256 in x and -512 in y.
    EXPECT_NEAR(perlin_noise(1.25f, 2.75f), perlin_noise(1.25f + 256.0f, 2.75f - 512.0f), 1e-4f);
    EXPECT_NE(perlin_noise(1.3f, 2.7f), perlin_noise(2.7f, 1.3f));
    // Game time grows without bound; huge and non-finite inputs stay defined.
    EXPECT_TRUE(std::isfinite(perlin_noise(1e30f, -1e30f)));
    // Infinity and nan have no position within a cell, and give the middle value instead.
    EXPECT_EQ(perlin_noise(k_infinity, 0.0f), 0.5f);
    EXPECT_EQ(perlin_noise(0.5f, std::nanf("")), 0.5f);
}

}  // namespace
}  // namespace platform
