/*
 * Pins the numeric rules of the vector helpers, mainly at their edges: zero and near-zero vectors,
 * steps past the target and values just either side of a threshold. Most tests run a table of
 * inputs through one helper and tag the row with SCOPED_TRACE, so a failure names its case. The
 * tests share no state and can run in any order. A tolerance is used where rounding is acceptable,
 * and EXPECT_EQ where callers may rely on getting the exact input or constant back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_expect.h"
#include "platform/math/vector.h"

namespace platform {
namespace {

using testing::is_finite;
using testing::vectors_near;

TEST(MathVector, LerpClampsTButUnclampedDoesNot) {
    // With a at the origin the unclamped result is simply t * b, so t = -0.5 gives (-1, 2, -3) and
    // t = 1.5 gives (3, -6, 9).
    const Vec3 a(0.0f, 0.0f, 0.0f), b(2.0f, -4.0f, 6.0f);
    struct Case {
        float t;
        Vec3 clamped, unclamped;
    };
    const std::vector<Case> cases{
        {-0.5f, a, {-1.0f, 2.0f, -3.0f}},
        {0.5f, {1.0f, -2.0f, 3.0f}, {1.0f, -2.0f, 3.0f}},
        {1.0f, b, b},
        {1.5f, b, {3.0f, -6.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(vectors_near(lerp(a, b, c.t), c.clamped, 1e-6f));
        EXPECT_TRUE(vectors_near(lerp_unclamped(a, b, c.t), c.unclamped, 1e-6f));
    }
    // A last-bit error at the end point would slip through the 1e-6 tolerance above, so these two
    // checks compare exactly. t = 3 has to clamp to the same end point as t = 1.
    const Vec3 from(0.065f, 0.0f, 0.0f), to(-1.11f, 0.0f, 0.0f);
    EXPECT_EQ(lerp(from, to, 1.0f), to);  // bit for bit, so an equality test after a full step passes
    EXPECT_EQ(lerp(from, to, 3.0f), to);
}

TEST(MathVector, NormalizedTurnsNearZeroVectorsIntoZero) {
    struct Case {
        Vec3 v, expected;
    };
    // The rows bracket the cut-off length of 1e-5: 9e-6 still becomes zero, while 2e-5 already
    // gives a full unit vector. Longer input is divided by its length, as (3, 4, 0) / 5 = (0.6,
    // 0.8, 0).
    const std::vector<Case> cases{
        {{0.0f, 0.0f, 0.0f}, k_zero},
        {{1e-6f, 0.0f, 0.0f}, k_zero},  // shorter than 1e-5
        {{0.0f, -9e-6f, 0.0f}, k_zero},
        {{0.0f, 0.0f, 2e-5f}, k_forward},
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, -7.0f, 0.0f}, k_down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        const Vec3 n = normalized(c.v);
        EXPECT_TRUE(is_finite(n));
        EXPECT_TRUE(vectors_near(n, c.expected, 1e-6f));
    }
    // The ratio a car uses for its steering: 0 rather than 0 / 0 when it stands on its node.
    EXPECT_EQ(normalized(Vec3(0.0f)).x, 0.0f);
}

TEST(MathVector, PositionsEqualBelowSquaredDistance1e10) {
    struct Case {
        const char* name;
        Vec3 a, b;
        bool equal;
    };
    // The limit applies to the squared distance, so differences on several axes add up: 0.7e-5 on
    // two axes gives 2 * 0.49e-10 = 0.98e-10, just under 1e-10. Near 1000 adjacent floats are
    // about 6.1e-5 apart, whose square of 3.7e-9 is well over the limit, so there only identical
    // coordinates count as equal.
    const std::vector<Case> cases{
        {"identical", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, true},
        {"0.99e-5 apart (squared 0.98e-10)", {0.0f, 0.0f, 0.0f}, {0.99e-5f, 0.0f, 0.0f}, true},
        {"1.01e-5 apart (squared 1.02e-10)", {0.0f, 0.0f, 0.0f}, {1.01e-5f, 0.0f, 0.0f}, false},
        {"0.7e-5 on two axes (squared 0.98e-10)", {0.0f, 0.0f, 0.0f}, {0.7e-5f, 0.0f, -0.7e-5f}, true},
        {"0.72e-5 on two axes (squared 1.04e-10)", {0.0f, 0.0f, 0.0f}, {0.0f, 0.72e-5f, 0.72e-5f}, false},
        {"one float step at 1000 units is already unequal",
         {1000.0f, 0.0f, 0.0f},
         {std::nextafter(1000.0f, 2000.0f), 0.0f, 0.0f},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(positions_equal(c.a, c.b), c.equal);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(positions_equal(c.b, c.a), c.equal);
    }
}

TEST(MathVector, MoveTowardsLandsExactlyAndNeverOvershoots) {
    const Vec3 target(1.0f, 2.0f, 3.0f);
    Vec3 current(0.0f);
    float last_distance = distance(current, target);
    int steps = 0;
    // The limit of 100 ends the loop if the exact landing is missed, so the test fails on the
    // checks below and does not hang.
    while (current != target && steps < 100) {
        current = move_towards(current, target, 0.5f);
        const float d = distance(current, target);
        // Strictly less: a step that stalls or passes the target by more than it gained fails
        // here, and the landing step has to shrink the distance too.
        EXPECT_LT(d, last_distance);
        last_distance = d;
        ++steps;
    }
    EXPECT_EQ(current, target);  // bit for bit, so an equality test on arrival passes
    EXPECT_EQ(steps, 8);         // |target| = 3.74: seven full steps and the landing

    // current + (target - current) is off by one float step here; the target itself must come back.
    EXPECT_EQ(move_towards(Vec3(0.065f, 0.0f, 0.0f), Vec3(-1.11f, 0.0f, 0.0f), 2.0f),
              Vec3(-1.11f, 0.0f, 0.0f));
    // Zero-length cases: standing on the target leaves no direction to divide out, and a zero step
    // away from it must leave the start point unchanged.
    EXPECT_EQ(move_towards(target, target, 0.0f), target);
    EXPECT_EQ(move_towards(Vec3(0.0f), target, 0.0f), Vec3(0.0f));
}

TEST(MathVector, ProjectOnPlaneRemovesTheNormalPart) {
    const Vec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(vectors_near(project_on_plane(v, k_up), Vec3(1.0f, 0.0f, 3.0f), 1e-6f));
    // The normal need not have unit length. Here dot(v, n) = 10 and dot(n, n) = 25, so the part
    // removed is 10 / 25 * 5 = 2, the whole y of v. Leaving out the division would subtract 50.
    EXPECT_TRUE(vectors_near(project_on_plane(v, Vec3(0.0f, 5.0f, 0.0f)), Vec3(1.0f, 0.0f, 3.0f), 1e-6f));
    EXPECT_TRUE(vectors_near(project_on_plane(v, Vec3(0.0f)), v, 0.0f));  // no normal: unchanged, no NaN
    const Vec3 tilted = normalized(Vec3(1.0f, 1.0f, 0.0f));
    // For a slanted normal the test checks the defining property, that nothing is left along the
    // normal, and needs no hand-computed vector.
    EXPECT_NEAR(dot(project_on_plane(v, tilted), tilted), 0.0f, 1e-6f);
}

TEST(MathVector, AngleBetweenInDegrees) {
    struct Case {
        Vec3 a, b;
        float degrees, tolerance;
    };
    // In the small-angle row the cosine differs from 1 by about 5e-9, which a float cannot hold,
    // so an arc cosine of it would return 0; the expected value is atan(1e-4) in degrees. A zero
    // vector has no direction, and its angle is defined as exactly 0.
    const std::vector<Case> cases{
        {k_forward, k_right, 90.0f, 1e-4f},
        {k_forward, k_back, 180.0f, 1e-4f},
        {k_forward, k_forward * 5.0f, 0.0f, 1e-4f},
        {k_forward, {1.0f, 0.0f, 1.0f}, 45.0f, 1e-4f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1e-4f, 0.0f}, 0.0057295779f, 1e-9f},  // small angles keep their precision
        {k_zero, k_right, 0.0f, 0.0f},
        {k_zero, k_zero, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(angle_between(c.a, c.b), c.degrees, c.tolerance);
    }
}

TEST(MathVector, ClampLengthKeepsDirection) {
    // Length 5 is cut to 1, so the components are scaled by 0.2.
    EXPECT_TRUE(vectors_near(clamp_length(Vec3(3.0f, 4.0f, 0.0f), 1.0f), Vec3(0.6f, 0.8f, 0.0f), 1e-6f));
    // Length 0.5 is under the limit, so the vector must come back bit for bit, without a rescale
    // that could round it. The zero vector takes the same way out.
    EXPECT_EQ(clamp_length(Vec3(0.3f, 0.4f, 0.0f), 1.0f), Vec3(0.3f, 0.4f, 0.0f));
    EXPECT_EQ(clamp_length(Vec3(0.0f), 1.0f), Vec3(0.0f));
}

TEST(MathVector, CrossFollowsTheLeftHandedPicture) {
    // Same numbers as a right-handed cross; with +Z forward they read as up x forward = right.
    EXPECT_EQ(cross(k_up, k_forward), k_right);
    EXPECT_EQ(cross(k_forward, k_right), k_up);
}

}  // namespace
}  // namespace platform
