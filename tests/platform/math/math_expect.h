/*
 * Shared checks for the math tests: the two comparisons return an AssertionResult, so EXPECT_TRUE
 * can print the values that differed, and the finiteness helpers return a plain bool.
 */
#pragma once
// Tolerant comparisons for vectors and rotations, printing both sides on failure.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/types.h"

namespace platform::testing {

// The tolerance applies to x, y and z separately, not to the distance between the points. A nan
// component fails, because its comparison is false.
inline ::testing::AssertionResult vectors_near(Vec3 actual, Vec3 expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q count as equal here (unlike the game's rotations_equal).
inline ::testing::AssertionResult same_rotation(Quat actual, Quat expected, float tolerance = 1e-5f) {
    // For unit quaternions this is the cosine of half the angle between the rotations. The default
    // tolerance of 1e-5 therefore accepts about half a degree. Both inputs must be unit length, or
    // the threshold loses that meaning.
    const float d = std::fabs(glm::dot(actual, expected));
    if (d >= 1.0f - tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "quaternion (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
           << ") differs from (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
           << expected.w << "): |dot| = " << d;
}

inline bool is_finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool is_finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace platform::testing
