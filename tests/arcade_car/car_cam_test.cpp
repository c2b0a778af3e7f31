/*
 * Steps a physics world with a CarCam aimed at a bare car transform and checks where the camera
 * ends up. build() gives the car and the camera one shared heading and has to run first, because
 * cam and car start null and anchor() reads car. The tests then check the follow distance, an
 * obstacle on the line of sight, a camera with Switch set and a turn across 0 degrees.
 */
#include <gtest/gtest.h>

#include "arcade_car/car_cam.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_fixture.h"

namespace {

using arcade_car::CarCam;
using platform::Vec3;

class CarCamTest : public physics_test::PhysicsTest {
protected:
    CarCam* cam = nullptr;
    platform::Transform* car = nullptr;

    void build(float car_heading = 0.0f) {
        car = &object("car", Vec3(0, 0, 0)).transform();
        car->set_euler_angles(Vec3(0, car_heading, 0));
        platform::GameObject& camera = object("camera", Vec3(0, 3, -5));
        camera.transform().set_euler_angles(Vec3(20, car_heading, 0));
        cam = &camera.add_component<CarCam>();
        cam->target = car;
    }
    // Expected distances are measured from this point, one unit above the car's origin, not from
    // the car itself.
    Vec3 anchor() const { return car->position() + Vec3(0, 1, 0); }
};

TEST_F(CarCamTest, without_a_mask_the_camera_sits_the_full_distance_behind_the_anchor) {
    build();
    box("wall", Vec3(0, 1, -2), Vec3(10, 10, 0.2f));  // not on the (empty) mask
    steps(2);
    EXPECT_NEAR(platform::distance(cam->transform().position(), anchor()), 5.0f, 1e-3f);
    // Pitch 20 looks down, so "behind" is up and back.
    const Vec3 offset = cam->transform().position() - anchor();
    EXPECT_GT(offset.y, 0.0f);
    EXPECT_LT(offset.z, 0.0f);
}

TEST_F(CarCamTest, an_obstacle_on_the_mask_pulls_the_camera_in_to_it) {
    build();
    platform::GameObject& wall = box("wall", Vec3(0, 0, 0), Vec3(20, 20, 0.01f));
    wall.set_layer(3);
    cam->lineOfSightMask = platform::LayerMask{1} << 3;
    // The wall's final place is worked out from the camera's rotation, so the camera gets a step
    // before that rotation is read.
    steps(1);
    // Put the wall 2 units behind the anchor along the camera's back direction.
    const Vec3 back = cam->transform().rotation() * platform::k_back;
    wall.transform().set_position(anchor() + back * 2.0f);
    wall.transform().set_rotation(cam->transform().rotation());
    steps(2);
    // The wall is only 0.01 deep, so the face nearer the anchor differs from its centre at 2 units
    // by less than the 0.02 tolerance.
    EXPECT_NEAR(platform::distance(cam->transform().position(), anchor()), 2.0f, 0.02f);
}

TEST_F(CarCamTest, a_switched_camera_keeps_its_pose) {
    build();
    cam->Switch = 1;
    const Vec3 before = cam->transform().position();
    const platform::Quat turned = platform::quat_from_euler(0, 90, 0);
    car->set_rotation(turned);
    steps(10);
    EXPECT_EQ(cam->transform().position(), before);
    EXPECT_NEAR(cam->transform().euler_angles().y, 0.0f, 1e-4f);
}

TEST_F(CarCamTest, turning_from_350_to_10_degrees_goes_the_short_way) {
    build(350.0f);
    steps(2);
    car->set_euler_angles(Vec3(0, 10, 0));
    float smallest_gap = 360.0f;
    for (int frame = 0; frame < 120; ++frame) {
        steps(1);
        const float heading = cam->transform().euler_angles().y;
        // Always on the short arc between 350 and 10, never swinging through 180.
        EXPECT_TRUE(heading >= 349.0f || heading <= 10.5f) << "frame " << frame << " heading " << heading;
        // Keeps the closest approach over 120 frames, so the check after the loop proves the
        // heading came within half a degree of 10, not that it ended there.
        smallest_gap = std::min(smallest_gap, std::abs(platform::delta_angle(heading, 10.0f)));
    }
    EXPECT_LT(smallest_gap, 0.5f);
}

}  // namespace
