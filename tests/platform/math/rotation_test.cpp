/*
 * Pins down the quaternion helpers: Euler angles in degrees to rotation and back, axis, look and
 * from-to rotations, interpolation, stepping and comparison. Most tests build a rotation one way
 * and check it against a second way of building it, or against what it does to a basis vector, so
 * a wrong sign or order in one helper shows up against another. A tolerance is used where rounding
 * is expected, and exact equality where a result must land on a given value. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_expect.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

namespace platform {
namespace {

using testing::is_finite;
using testing::same_rotation;
using testing::vectors_near;

// Forward is +Z, right is +X and up is +Y. With yaw 90, (0, 0, 1) goes to (sin 90, 0, cos 90) =
// (1, 0, 0), which is right. A mirrored convention would fail the first row.
TEST(MathRotation, EulerAxesFollowTheLeftHandedConvention) {
    struct Case {
        const char* name;
        Vec3 euler, input, expected;
    };
    const std::vector<Case> cases{
        {"positive yaw turns forward to right", {0.0f, 90.0f, 0.0f}, k_forward, k_right},
        {"negative yaw turns forward to left", {0.0f, -90.0f, 0.0f}, k_forward, k_left},
        {"half a turn of yaw faces back", {0.0f, 180.0f, 0.0f}, k_forward, k_back},
        {"positive pitch puts the nose down", {90.0f, 0.0f, 0.0f}, k_forward, k_down},
        {"negative pitch puts the nose up", {-90.0f, 0.0f, 0.0f}, k_forward, k_up},
        {"positive roll turns right to up", {0.0f, 0.0f, 90.0f}, k_right, k_up},
        {"yaw leaves up alone", {0.0f, 37.0f, 0.0f}, k_up, k_up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The operator and rotate() are two ways to turn a vector, and both must give the expected
        // one.
        EXPECT_TRUE(vectors_near(quat_from_euler(c.euler) * c.input, c.expected, 1e-6f));
        EXPECT_TRUE(vectors_near(rotate(quat_from_euler(c.euler), c.input), c.expected, 1e-6f));
    }
    // Negative angles and one past 180 check that a single-axis turn keeps its sense over the
    // whole range.
    for (float a : {-120.0f, -45.0f, 0.0f, 30.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(same_rotation(angle_axis(a, k_up), quat_from_euler({0.0f, a, 0.0f})));
        // The axis has length 3 on purpose: its length must not change the angle.
        EXPECT_TRUE(same_rotation(angle_axis(a, k_right * 3.0f), quat_from_euler({a, 0.0f, 0.0f})));
        EXPECT_TRUE(same_rotation(angle_axis(a, k_forward), quat_from_euler({0.0f, 0.0f, a})));
    }
    // A zero axis has no direction to turn about, so the result is exactly the identity instead of
    // a division by zero.
    EXPECT_EQ(angle_axis(45.0f, k_zero), k_identity);
    // turn = atan2(x, z) > 0 for a move to the right, and rotating by +turn faces the move.
    const Vec3 move(1.0f, 0.0f, 1.0f);
    // x comes first so that the angle is measured from +Z towards +X: atan2(1, 1) is 45 degrees,
    // the yaw that faces the diagonal.
    const float turn = std::atan2(move.x, move.z) * k_rad_to_deg;
    EXPECT_TRUE(vectors_near(angle_axis(turn, k_up) * k_forward, normalized(move), 1e-6f));
}

// In a quaternion product the rightmost factor acts on the vector first, so yaw * pitch * roll
// means roll, then pitch, then yaw.
TEST(MathRotation, EulerAppliesRollThenPitchThenYaw) {
    const Quat q = quat_from_euler({30.0f, 45.0f, 60.0f});
    const Quat yaw = angle_axis(45.0f, k_up), pitch = angle_axis(30.0f, k_right),
               roll = angle_axis(60.0f, k_forward);
    EXPECT_TRUE(same_rotation(q, yaw * pitch * roll));
    // Comparing raw components also pins the sign: q and -q turn vectors alike, but the negated
    // one would fail here.
    EXPECT_NEAR(q.x, (yaw * pitch * roll).x, 1e-6f);
    EXPECT_NEAR(q.w, (yaw * pitch * roll).w, 1e-6f);
    // The other orders, and glm's own Euler constructor, are different rotations.
    EXPECT_FALSE(same_rotation(q, roll * pitch * yaw, 1e-3f));
    EXPECT_FALSE(same_rotation(q, pitch * yaw * roll, 1e-3f));
    // This constructor takes radians, hence the conversion. Without it the two would differ by
    // unit and say nothing about the order.
    EXPECT_FALSE(same_rotation(q, Quat(glm::radians(Vec3(30.0f, 45.0f, 60.0f))), 1e-3f));
}

TEST(MathRotation, EulerReadsBackIntoZeroTo360) {
    struct Case {
        Vec3 written, read;
    };
    // Angles below 0 or from 360 up come back shifted by whole turns: -90 + 360 = 270, 370 - 360 =
    // 10. Pitch 100 also changes form: the same orientation is pitch 180 - 100 = 80 with yaw and
    // roll each turned by 180.
    const std::vector<Case> cases{
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{-90.0f, 0.0f, 0.0f}, {270.0f, 0.0f, 0.0f}},  // straight up: nose-up pitch reads as 270
        {{370.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}},
        {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
        {{0.0f, 370.0f, 0.0f}, {0.0f, 10.0f, 0.0f}},
        {{0.0f, 720.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -30.0f}, {0.0f, 0.0f, 330.0f}},
        {{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
        {{100.0f, 0.0f, 0.0f}, {80.0f, 180.0f, 180.0f}},  // pitch past vertical flips yaw and roll
        {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.written.x << ", " << c.written.y << ", " << c.written.z);
        const Vec3 read = euler_from_quat(quat_from_euler(c.written));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            EXPECT_LT(read[axis], 360.0f);
            // -0 passes the >= 0 check above, so the sign bit has to be tested on its own.
            EXPECT_FALSE(std::signbit(read[axis])) << "no -0";
            // Compared as angles, because rounding may turn an expected 0 into 359.9999, which is
            // a correct answer but far away as a plain number.
            EXPECT_NEAR(delta_angle(read[axis], c.read[axis]), 0.0f, 1e-3f) << "axis " << axis;
        }
    }
}

TEST(MathRotation, EulerRoundTripsAwayFromGimbalLock) {
    int checked = 0;
    // Staying within 85 degrees of level keeps clear of the vertical, where yaw and roll cannot be
    // told apart. A written -85 reads back as 275, so the comparison is again by angle.
    for (float pitch = -85.0f; pitch <= 85.0f; pitch += 17.0f) {
        for (float yaw = -180.0f; yaw < 360.0f; yaw += 37.0f) {
            for (float roll = -180.0f; roll < 360.0f; roll += 41.0f) {
                const Vec3 written(pitch, yaw, roll);
                const Vec3 read = euler_from_quat(quat_from_euler(written));
                for (int axis = 0; axis < 3; ++axis) {
                    // ASSERT ends the test at the first bad combination instead of reporting
                    // thousands of them.
                    ASSERT_NEAR(delta_angle(read[axis], written[axis]), 0.0f, 2e-3f)
                        << "(" << pitch << ", " << yaw << ", " << roll << ") axis " << axis;
                    ASSERT_GE(read[axis], 0.0f);
                    ASSERT_LT(read[axis], 360.0f);
                }
                ++checked;
            }
        }
    }
    // The grid has 11 pitches, 15 yaws and 14 rolls, 2310 combinations. The count catches loop
    // bounds that would let the test pass on few or no cases.
    EXPECT_GT(checked, 1000);
}

// With the nose straight up or down, yaw and roll turn about the same vertical line, so just their
// combination can be recovered. Roll is read as 0 and yaw carries the rest: (90, 30, 20) is the
// same rotation as (90, 10, 0), and (-90, 30, 20) the same as (270, 50, 0).
TEST(MathRotation, EulerAtGimbalLockGivesRollZeroAndTheSameRotation) {
    struct Case {
        Vec3 written;
        float read_pitch;
    };
    const std::vector<Case> cases{
        {{90.0f, 0.0f, 0.0f}, 90.0f},     {{90.0f, 30.0f, 0.0f}, 90.0f},      {{90.0f, 30.0f, 20.0f}, 90.0f},
        {{-90.0f, 30.0f, 20.0f}, 270.0f}, {{270.0f, -75.0f, 140.0f}, 270.0f}, {{89.99f, 10.0f, 5.0f}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.written.x << ", " << c.written.y << ", " << c.written.z);
        const Quat q = quat_from_euler(c.written);
        const Vec3 read = euler_from_quat(q);
        ASSERT_TRUE(is_finite(read));
        // Exact on purpose: inside the locked band pitch snaps to the vertical, so even a written
        // 89.99 reads as 90.
        EXPECT_EQ(read.x, c.read_pitch);
        EXPECT_EQ(read.z, 0.0f);
        const Quat back = quat_from_euler(read);
        EXPECT_TRUE(same_rotation(back, q, 1e-6f));
        // Snapping 89.99 to 90 moves a unit vector by about 0.00017, which the wider tolerance has
        // to admit.
        EXPECT_TRUE(vectors_near(back * k_forward, q * k_forward, 2e-3f));
        EXPECT_TRUE(vectors_near(back * k_right, q * k_right, 2e-3f));
    }
    // Just outside the locked band pitch, yaw and roll are all kept.
    const Vec3 near_lock = euler_from_quat(quat_from_euler({89.5f, 10.0f, 5.0f}));
    // Yaw and roll get ten times the slack of pitch, since rounding errors in them grow as the
    // pitch nears the vertical.
    EXPECT_NEAR(near_lock.x, 89.5f, 1e-2f);
    EXPECT_NEAR(near_lock.y, 10.0f, 1e-1f);
    EXPECT_NEAR(near_lock.z, 5.0f, 1e-1f);
}

TEST(MathRotation, LookRotationPointsPlusZAlongForward) {
    struct Case {
        const char* name;
        Vec3 forward;
    };
    // Several directions are not of unit length, so look_rotation has to cope with unnormalized
    // input. Straight up and down are parallel to world up, where no sideways axis can be derived
    // from the two vectors.
    const std::vector<Case> cases{
        {"ahead", k_forward},
        {"right", k_right * 4.0f},
        {"behind", k_back},
        {"diagonal", {1.0f, 0.0f, 1.0f}},
        {"down a slope", {0.0f, -1.0f, 2.0f}},
        {"straight up", k_up},
        {"straight down", {0.0f, -3.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = look_rotation(c.forward);
        ASSERT_TRUE(is_finite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(vectors_near(q * k_forward, normalized(c.forward), 1e-6f));
        // Together with the level right axis below, this fixes the turn about the view direction.
        // Looking straight up or down leaves the y of up at 0, hence the small negative allowance.
        EXPECT_GE((q * k_up).y, -1e-6f) << "upside down";
        EXPECT_NEAR((q * k_right).y, 0.0f, 1e-6f) << "rolled";
    }
    EXPECT_TRUE(same_rotation(look_rotation(k_right), quat_from_euler({0.0f, 90.0f, 0.0f})));
    EXPECT_TRUE(same_rotation(look_rotation({1.0f, 0.0f, 1.0f}), quat_from_euler({0.0f, 45.0f, 0.0f})));
    // Straight up or down keeps yaw 0.
    EXPECT_TRUE(same_rotation(look_rotation(k_up), quat_from_euler({-90.0f, 0.0f, 0.0f})));
    EXPECT_TRUE(same_rotation(look_rotation(k_down), quat_from_euler({90.0f, 0.0f, 0.0f})));
    // A custom up: looking ahead with up along +X rolls the view.
    EXPECT_TRUE(vectors_near(look_rotation(k_forward, k_right) * k_up, k_right, 1e-6f));
}

TEST(MathRotation, LookingAlongZeroKeepsTheRotation) {
    const Quat current = quat_from_euler({10.0f, 20.0f, 30.0f});
    // The second vector is tiny but not zero; it must count as zero too, because its direction is
    // mere noise.
    for (Vec3 zero : {k_zero, Vec3(1e-6f, 0.0f, -1e-6f)}) {
        EXPECT_EQ(look_rotation(zero), k_identity);
        EXPECT_EQ(look_rotation_or(zero, current), current);
    }
    EXPECT_TRUE(same_rotation(look_rotation_or(k_right, current), look_rotation(k_right)));
    // A zero up vector gives no roll reference. The test asks for a finite result and leaves open
    // which one.
    EXPECT_TRUE(is_finite(look_rotation(k_forward, k_zero)));
}

TEST(MathRotation, SlerpAndLerpClampTAndTakeTheShortArc) {
    const Quat a = k_identity, b = quat_from_euler({0.0f, 90.0f, 0.0f});
    struct Case {
        float t, yaw;
    };
    // 250 x frame time is a common t: it must mean "face at once", not overshoot.
    const std::vector<Case> cases{{-1.0f, 0.0f}, {0.0f, 0.0f},  {0.25f, 22.5f},         {0.5f, 45.0f},
                                  {1.0f, 90.0f}, {2.0f, 90.0f}, {250.0f * 0.02f, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(same_rotation(slerp(a, b, c.t), quat_from_euler({0.0f, c.yaw, 0.0f}), 1e-6f));
        // A blend of components that is then normalized does not turn at constant speed: at t =
        // 0.25 it reaches about 21.6 degrees rather than 22.5, so one degree of slack is needed.
        EXPECT_NEAR(angle_between(lerp_rotation(a, b, c.t) * k_forward, k_forward), c.yaw, 1.0f);
    }
    // The unclamped form carries on past the target: twice the 90 degree turn is 180.
    EXPECT_TRUE(same_rotation(slerp_unclamped(a, b, 2.0f), quat_from_euler({0.0f, 180.0f, 0.0f}), 1e-6f));
    // Halfway the two interpolations agree exactly (the aim pose relies on it).
    EXPECT_TRUE(same_rotation(slerp(a, b, 0.5f), lerp_rotation(a, b, 0.5f), 1e-6f));

    // From yaw 0 to yaw 350 goes through 355, not 175; also when b comes with the other sign.
    const Quat near_full = quat_from_euler({0.0f, 350.0f, 0.0f});
    const Quat expected = quat_from_euler({0.0f, 355.0f, 0.0f});
    // Both signs describe yaw 350, but one has a negative dot product with a. An interpolation
    // that ignores this would take the long way for that one.
    for (Quat target : {near_full, -near_full}) {
        EXPECT_TRUE(same_rotation(slerp(a, target, 0.5f), expected, 1e-6f));
        EXPECT_TRUE(same_rotation(lerp_rotation(a, target, 0.5f), expected, 1e-6f));
        // The short way ends on -target; "face at once" must still pass the sign-sensitive equality.
        for (float t : {1.0f, 5.0f}) {
            EXPECT_TRUE(rotations_equal(slerp(a, target, t), target));
            EXPECT_TRUE(rotations_equal(lerp_rotation(a, target, t), target));
        }
    }
}

TEST(MathRotation, RotateTowardsLandsExactlyOnTarget) {
    const Quat from = k_identity;
    const Quat to = quat_from_euler({0.0f, 90.0f, 0.0f});
    Quat current = from;
    int steps = 0;
    // Exact comparison drives the loop, so a near miss would cost an extra step: 90, 60, 30, then
    // 0 degrees remain after 3 steps. The limit of 10 stops a version that never lands.
    while (!(current == to) && steps < 10) {
        const float before = angle_between(current, to);
        current = rotate_towards(current, to, 30.0f);
        EXPECT_LT(angle_between(current, to), before);
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    // The door and seat checks compare x, y and z exactly.
    EXPECT_EQ(current.x, to.x);
    EXPECT_EQ(current.y, to.y);
    EXPECT_EQ(current.z, to.z);
    EXPECT_EQ(current.w, to.w);

    EXPECT_NEAR(angle_between(rotate_towards(from, to, 30.0f), from), 30.0f, 1e-3f);
    EXPECT_EQ(rotate_towards(to, to, 0.0f), to);
    // Rounding in the measured angle must not leave the result just short when the step equals the
    // distance.
    EXPECT_EQ(rotate_towards(from, to, 90.0f), to);  // exactly the step
}

TEST(MathRotation, FromToRotationHandlesZeroAndOppositeVectors) {
    struct Case {
        const char* name;
        Vec3 a, b;
    };
    // Opposite vectors have no unique turning axis, and for nearly opposite ones the axis is badly
    // conditioned, so these rows need a fallback that still yields a unit quaternion.
    const std::vector<Case> cases{
        {"forward to right", k_forward, k_right},    {"up to a contact normal", k_up, {0.3f, 0.9f, -0.2f}},
        {"opposite along z", k_forward, k_back},     {"opposite along x", k_right * 2.0f, k_left},
        {"opposite along y", k_up, k_down},          {"nearly opposite", k_right, {-1.0f, 1e-4f, 0.0f}},
        {"same direction", k_right, k_right * 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = from_to_rotation(c.a, c.b);
        ASSERT_TRUE(is_finite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        // Both sides are normalized because a rotation cannot change length; the last row differs
        // in length alone.
        EXPECT_TRUE(vectors_near(q * normalized(c.a), normalized(c.b), 1e-5f));
    }
    // Opposite horizontal directions turn about the vertical.
    EXPECT_TRUE(vectors_near(from_to_rotation(k_right, k_left) * k_up, k_up, 1e-6f));
    for (const auto& [a, b] :
         std::vector<std::pair<Vec3, Vec3>>{{k_zero, k_up}, {k_up, k_zero}, {k_zero, k_zero}}) {
        EXPECT_EQ(from_to_rotation(a, b), k_identity);
    }
}

TEST(MathRotation, RotationsEqualIsDotAbove0999999WithoutAbsoluteValue) {
    struct Case {
        const char* name;
        Quat a, b;
        bool equal;
    };
    // dot = cos(angle / 2): 0.999999 is reached at about 0.162 degrees.
    const Quat q = quat_from_euler({10.0f, 20.0f, 30.0f});
    // Half of 0.14 degrees has a cosine of about 0.99999925, above the limit; half of 0.18 gives
    // about 0.99999877, below it. For q and -q the dot product is -1, so they count as unequal
    // although they turn alike.
    const std::vector<Case> cases{
        {"identical", q, q, true},
        {"0.14 degrees apart", q, q * angle_axis(0.14f, k_up), true},
        {"0.18 degrees apart", q, q * angle_axis(0.18f, k_up), false},
        {"90 degrees apart", q, q * angle_axis(90.0f, k_right), false},
        {"the same rotation with the opposite sign", q, -q, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rotations_equal(c.a, c.b), c.equal);
    }
}

TEST(MathRotation, AngleBetweenRotationsAndBasics) {
    const Quat a = quat_from_euler({0.0f, 10.0f, 0.0f}), b = quat_from_euler({0.0f, 100.0f, 0.0f});
    EXPECT_NEAR(angle_between(a, b), 90.0f, 1e-4f);
    // Negating b must not change the angle; taking the dot product with its sign would give 270
    // here and 360 on the next check.
    EXPECT_NEAR(angle_between(a, -b), 90.0f, 1e-4f);
    EXPECT_NEAR(angle_between(a, -a), 0.0f, 1e-4f);
    EXPECT_NEAR(angle_between(k_identity, quat_from_euler({0.0f, 180.0f, 0.0f})), 180.0f, 1e-4f);
    // The cosine of half this angle rounds to 1 in floats, so an arc cosine of it would return 0.
    // Small angles need a more precise route.
    EXPECT_NEAR(angle_between(k_identity, angle_axis(0.01f, k_up)), 0.01f, 1e-5f);

    EXPECT_EQ(normalized(Quat(0.0f, 0.0f, 0.0f, 0.0f)), k_identity);
    // (0, 2, 0, 2) scales to (0, 0.7071, 0, 0.7071), the sine and cosine of 45, which is a 90
    // degree yaw.
    EXPECT_TRUE(
        same_rotation(normalized(quat_xyzw(0.0f, 2.0f, 0.0f, 2.0f)), quat_from_euler({0.0f, 90.0f, 0.0f})));
    EXPECT_TRUE(same_rotation(inverse(b) * b, k_identity, 1e-6f));
    EXPECT_TRUE(vectors_near(inverse(b) * (b * k_forward), k_forward, 1e-6f));
    // The squared length is 0.95, so getting 0.1 and 0.9 back shows that the components are stored
    // as given, with w last and no normalizing.
    const Quat xyzw = quat_xyzw(0.1f, 0.2f, 0.3f, 0.9f);
    EXPECT_EQ(xyzw.x, 0.1f);
    EXPECT_EQ(xyzw.w, 0.9f);
}

}  // namespace
}  // namespace platform
