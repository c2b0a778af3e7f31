/*
 * Frustum planes, camera matrices, bounds and the combined transform are checked against values
 * that can be worked out by hand. Projection times view is what the planes are taken from, so they
 * lie in world space and can be tested directly against world boxes. The convention throughout is
 * left-handed: an unturned camera looks along +Z with +X to its right and +Y up, and depth after
 * the divide runs from -1 at the near plane to 1 at the far plane.
 */
#include <gtest/gtest.h>

#include <vector>

#include "math_expect.h"
#include "platform/math/geometry.h"
#include "platform/math/rotation.h"

namespace platform {
namespace {

using testing::vectors_near;

// The view matrix stands on the right so that it applies first: world to camera, then camera to
// clip space.
Mat4 camera(Vec3 position, Quat rotation) {
    return perspective_lh(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f) * view_matrix_lh(position, rotation);
}

TEST(MathGeometry, FrustumTestSeesBoxesInFrontOnly) {
    struct Case {
        const char* name;
        Vec3 camera_position, camera_euler;
        Bounds box;
        bool visible;
    };
    // Both are zero vectors, but one is a position and the other a set of Euler angles.
    const Vec3 origin(0.0f), ahead(0.0f);
    // Boxes are given as centre and half size. The 60 degrees are vertical, so at depth 10 the
    // half width is 10 * tan(30°) * 16/9, about 10.26. The box centred at x = -10.3 spans -11.3 to
    // -9.3 and so crosses the left edge. Likewise 995 to 1005 crosses the far plane at 1000, while
    // a box ending at depth 0.15 stays short of the near plane at 0.3. The turned cameras stand
    // away from the origin, so their position has to be taken into account as well.
    const std::vector<Case> cases{
        {"in front", origin, ahead, {{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, true},
        {"behind", origin, ahead, {{0.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"beyond the far plane", origin, ahead, {{0.0f, 0.0f, 1100.0f}, {5.0f, 5.0f, 5.0f}}, false},
        {"across the far plane", origin, ahead, {{0.0f, 0.0f, 1000.0f}, {5.0f, 5.0f, 5.0f}}, true},
        {"closer than the near plane", origin, ahead, {{0.0f, 0.0f, 0.1f}, {0.05f, 0.05f, 0.05f}}, false},
        {"far left", origin, ahead, {{-100.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"far right", origin, ahead, {{100.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"far above", origin, ahead, {{0.0f, 50.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, false},
        {"across the left edge", origin, ahead, {{-10.3f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, true},
        {"around the camera", origin, ahead, {{0.0f, 0.0f, 0.0f}, {50.0f, 50.0f, 50.0f}}, true},
        {"turned right sees +X",
         {100.0f, 0.0f, 0.0f},
         {0.0f, 90.0f, 0.0f},
         {{110.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
         true},
        {"turned right misses +Z",
         {100.0f, 0.0f, 0.0f},
         {0.0f, 90.0f, 0.0f},
         {{100.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}},
         false},
        {"turned right misses behind",
         {100.0f, 0.0f, 0.0f},
         {0.0f, 90.0f, 0.0f},
         {{90.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
         false},
        {"pitched down sees the ground",
         {0.0f, 20.0f, 0.0f},
         {90.0f, 0.0f, 0.0f},
         {{0.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 1.0f}},
         true},
        {"pitched down misses the sky",
         {0.0f, 20.0f, 0.0f},
         {90.0f, 0.0f, 0.0f},
         {{0.0f, 40.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto planes = frustum_planes(camera(c.camera_position, quat_from_euler(c.camera_euler)));
        EXPECT_EQ(test_planes_aabb(planes, c.box), c.visible);
    }
}

TEST(MathGeometry, FrustumPlanesAreUnitAndFaceInwards) {
    const auto planes = frustum_planes(camera(Vec3(0.0f), k_identity));
    for (const Plane& p : planes) {
        // Unit normals are what make signed_distance a length in world units, as the distances
        // below require.
        EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-5f);
        EXPECT_GT(p.signed_distance(Vec3(0.0f, 0.0f, 10.0f)), 0.0f);  // a point in view is inside all six
    }
    // Near (index 4) and far (index 5) are at 0.3 and 1000 along +Z, in world units.
    EXPECT_TRUE(vectors_near(planes[4].normal, k_forward, 1e-5f));
    // A point at depth 5 is 5 - 0.3 = 4.7 inside the near plane.
    EXPECT_NEAR(planes[4].signed_distance(Vec3(0.0f, 0.0f, 5.0f)), 4.7f, 1e-3f);
    EXPECT_TRUE(vectors_near(planes[5].normal, k_back, 1e-5f));
    // The far plane comes from nearly cancelling float entries (far / near is over 3000): a few tenths.
    EXPECT_NEAR(planes[5].signed_distance(Vec3(0.0f, 0.0f, 900.0f)), 100.0f, 0.5f);
    EXPECT_GT(planes[0].normal.x, 0.0f);  // the left plane faces right, the right plane left
    EXPECT_LT(planes[1].normal.x, 0.0f);
}

TEST(MathGeometry, CameraMatricesKeepTheLeftHandedPicture) {
    const Vec3 position(5.0f, 1.0f, -2.0f);
    // A yaw of 90 degrees turns forward to +X and right to -Z. The point five ahead of the camera
    // is therefore (10, 1, -2) in the world, and must come back as (0, 0, 5) in camera space.
    const Quat rotation = quat_from_euler({0.0f, 90.0f, 0.0f});
    const Mat4 view = view_matrix_lh(position, rotation);
    EXPECT_TRUE(vectors_near(Vec3(view * Vec4(position, 1.0f)), Vec3(0.0f), 1e-5f));
    EXPECT_TRUE(vectors_near(Vec3(view * Vec4(position + rotation * k_forward * 5.0f, 1.0f)),
                             Vec3(0.0f, 0.0f, 5.0f), 1e-5f));
    EXPECT_TRUE(vectors_near(Vec3(view * Vec4(position + rotation * k_right, 1.0f)), k_right, 1e-5f));

    // An aspect of 1 gives width and height the same half angle of 30 degrees, so the edge check
    // below can use x.
    const Mat4 projection = perspective_lh(60.0f, 1.0f, 0.3f, 1000.0f);
    // Dividing by w turns clip coordinates into the -1 to 1 range of the screen.
    const auto ndc = [&projection](Vec3 camera_point) {
        const Vec4 clip = projection * Vec4(camera_point, 1.0f);
        return Vec3(clip) / clip.w;
    };
    EXPECT_NEAR(ndc({0.0f, 0.0f, 0.3f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(ndc({0.0f, 0.0f, 1000.0f}).z, 1.0f, 1e-4f);
    EXPECT_GT(ndc({1.0f, 0.0f, 10.0f}).x, 0.0f);  // right of the camera is right on screen
    EXPECT_GT(ndc({0.0f, 1.0f, 10.0f}).y, 0.0f);  // above is up on screen
    EXPECT_NEAR(ndc({10.0f * std::tan(glm::radians(30.0f)), 0.0f, 10.0f}).x, 1.0f,
                1e-5f);                                               // edge of a 60 degree view
    // The sign is read before any divide, since dividing by a negative w would mirror the point
    // back into plausible screen coordinates.
    EXPECT_LT((projection * Vec4(0.0f, 0.0f, -5.0f, 1.0f)).w, 0.0f);  // behind: negative w
}

TEST(MathGeometry, BoundsGrowAndContain) {
    // The centre is the midpoint and the extents are half the size: in y, 0 to 4 gives centre 2
    // and extent 2.
    Bounds box = Bounds::from_min_max(Vec3(-1.0f, 0.0f, 2.0f), Vec3(1.0f, 4.0f, 3.0f));
    EXPECT_EQ(box.center, Vec3(0.0f, 2.0f, 2.5f));
    EXPECT_EQ(box.extents, Vec3(1.0f, 2.0f, 0.5f));
    EXPECT_EQ(box.size(), Vec3(2.0f, 4.0f, 1.0f));
    // A point exactly on the corner counts as inside.
    EXPECT_TRUE(box.contains(Vec3(1.0f, 4.0f, 3.0f)));
    EXPECT_FALSE(box.contains(Vec3(1.1f, 4.0f, 3.0f)));

    // Only the sides that the point passes move: min y from 0 to -1 and max x from 1 to 5.
    box.encapsulate(Vec3(5.0f, -1.0f, 2.5f));
    EXPECT_EQ(box.min(), Vec3(-1.0f, -1.0f, 2.0f));
    EXPECT_EQ(box.max(), Vec3(5.0f, 4.0f, 3.0f));
    box.encapsulate(Vec3(0.0f, 0.0f, 2.5f));  // inside: unchanged
    EXPECT_EQ(box.max(), Vec3(5.0f, 4.0f, 3.0f));
    // This box spans 9 to 11 in z, so max z grows to 11 while the minimum stays.
    box.encapsulate(Bounds{Vec3(0.0f, 0.0f, 10.0f), Vec3(1.0f)});
    EXPECT_EQ(box.min(), Vec3(-1.0f, -1.0f, 2.0f));
    EXPECT_EQ(box.max(), Vec3(5.0f, 4.0f, 11.0f));
}

TEST(MathGeometry, TrsAppliesScaleRotationTranslation) {
    // Forward is scaled to (0, 0, 2), turned to (2, 0, 0), then moved to (3, 2, 3). Moving before
    // turning would give another point.
    const Mat4 m = trs(Vec3(1.0f, 2.0f, 3.0f), quat_from_euler({0.0f, 90.0f, 0.0f}), Vec3(2.0f));
    EXPECT_TRUE(vectors_near(Vec3(m * Vec4(k_forward, 1.0f)), Vec3(3.0f, 2.0f, 3.0f), 1e-5f));
}

}  // namespace
}  // namespace platform
