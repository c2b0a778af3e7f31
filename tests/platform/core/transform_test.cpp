/*
 * Transforms are posed through their public setters and read back in world or local terms, with
 * expected values that can be worked out by hand. The cases cover angle wrapping, parenting that
 * keeps the world pose, sibling order and path lookup, point and direction conversion, and aiming.
 * Vectors are compared through expect_near, as rotations bring small rounding errors.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "test_world.h"

using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;
using test_support::TestWorld;

namespace {
void expect_near(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
}  // namespace

TEST(TransformTest, EulerAnglesWriteInZxyOrderAndReadBackInZeroTo360) {
    TestWorld world;
    Transform& t = world.create("t").transform();
    struct Case {
        Vec3 written;
        Vec3 read;
    };
    // Angles read back wrapped into one turn: -90 becomes 270, 370 becomes 10, and -10 and -20
    // become 350 and 340.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 0, -20}, {350, 0, 340}},
    };
    for (const Case& c : cases) {
        t.set_euler_angles(c.written);
        expect_near(t.euler_angles(), c.read, "read back");
    }
    t.set_euler_angles({0, 90, 0});
    expect_near(t.forward(), {1, 0, 0}, "positive yaw turns +Z towards +X");
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseAndChildrenFollowTheirParent) {
    TestWorld world;
    GameObject& car = world.create("car");
    GameObject& player = world.create("player");
    car.transform().set_position({10, 0, 0});
    car.transform().set_euler_angles({0, 90, 0});
    player.transform().set_position({12, 1, 0});

    player.transform().set_parent(&car.transform());
    expect_near(player.transform().position(), {12, 1, 0}, "world position stays");
    // The car at x = 10 faces world +X, so the player two units further along X is two units ahead
    // on the car's own +Z.
    expect_near(player.transform().local_position(), {0, 1, 2}, "local position in the car's frame");

    car.transform().translate({0, 0, 5});  // forward along the car's +Z, which is world +X
    expect_near(player.transform().position(), {17, 1, 0}, "the seated player moves with the car");

    player.transform().set_parent(nullptr);
    expect_near(player.transform().position(), {17, 1, 0}, "detaching keeps the world pose");
    expect_near(player.transform().euler_angles(), {0, 0, 0}, "and the world rotation");
}

TEST(TransformTest, SiblingOrderChildLookupsAndPointConversions) {
    TestWorld world;
    GameObject& path = world.create("path");
    GameObject& a = world.create("a", &path.transform());
    GameObject& b = world.create("b", &path.transform());
    GameObject& c = world.create("c", &b.transform());
    EXPECT_EQ(b.transform().sibling_index(), 1);
    // Moving b to the front pushes a from index 0 to 1; c stays beneath b, so the path b/c still
    // finds it.
    b.transform().set_sibling_index(0);
    EXPECT_EQ(path.transform().child(0), &b.transform());
    EXPECT_EQ(a.transform().sibling_index(), 1);
    EXPECT_EQ(path.transform().find("b/c"), &c.transform());
    EXPECT_EQ(&c.transform().root(), &path.transform());

    path.transform().set_position({0, 0, 10});
    path.transform().set_euler_angles({0, 180, 0});
    // The path stands at z = 10 and faces backwards, so a point two units further along world Z
    // lies two units behind it. The direction below is only turned, not shifted by the position.
    expect_near(path.transform().inverse_transform_point({0, 0, 12}), {0, 0, -2}, "point to local");
    expect_near(path.transform().transform_direction({0, 0, 1}), {0, 0, -1}, "direction to world");
}

TEST(TransformTest, LookAtIncludesPitchAndKeepsTheRotationForItsOwnPosition) {
    TestWorld world;
    Transform& t = world.create("gun").transform();
    t.look_at(Vec3(0, 10, 10));
    expect_near(t.forward(), glm::normalize(Vec3(0, 1, 1)), "pitched up towards the point");
    const Quat before = t.rotation();
    // A target at the object's own position gives no direction to face, so the rotation must be
    // left as it was.
    t.look_at(t.position());
    EXPECT_TRUE(platform::rotations_equal(before, t.rotation()));
}
