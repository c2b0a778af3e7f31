// Camera conversions between the world and the screen, honouring the camera's viewport.

#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "test_world.h"

namespace {

using platform::Vec3;
using platform::Vec4;

// The pixel figures in the tests are worked out from this size: the full screen's centre is (640,
// 360). Changing it means recalculating them.
constexpr int k_width = 1280;
constexpr int k_height = 720;

// The camera stands off the origin and is both pitched and turned, so mixing up world and camera
// axes changes the results. The world owns the camera; the pointer is set anew for each test.
class CameraTest : public ::testing::Test {
protected:
    test_support::TestWorld world;
    platform::Camera* camera = nullptr;

    void SetUp() override {
        platform::GameObject& o = world.create("camera");
        o.transform().set_position(Vec3(2, 3, -4));
        o.transform().set_rotation(platform::quat_from_euler(Vec3(10, 30, 0)));
        camera = &o.add_component<platform::Camera>();
        camera->field_of_view = 65.0f;
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWaysInsideTheViewport) {
    struct Case {
        const char* what;
        Vec4 viewport;
        Vec3 screen;  // pixels from the bottom left, depth
    };
    const Case cases[] = {
        {"centre of the full screen", Vec4(0, 0, 1, 1), Vec3(640, 360, 70)},
        {"corner of the full screen", Vec4(0, 0, 1, 1), Vec3(10, 700, 5)},
        {"minimap in the top right quarter", Vec4(0.5f, 0.5f, 0.5f, 0.5f), Vec3(1000, 600, 30)},
        {"left half", Vec4(0, 0, 0.5f, 1), Vec3(100, 200, 12)},
    };
    for (const Case& c : cases) {
        camera->viewport = c.viewport;
        const Vec3 world_point = camera->screen_to_world_point(c.screen, k_width, k_height);
        const Vec3 back = camera->world_to_screen_point(world_point, k_width, k_height);
        // The length takes in pixel error and depth error together.
        EXPECT_LT(glm::length(back - c.screen), 0.02f) << c.what;
        const Vec3 to_point = world_point - camera->transform().position();
        // The round trip alone would pass if both conversions shared the same mistake. This ties
        // depth to the camera's own pose: distance along forward, not straight-line distance to
        // the point.
        EXPECT_NEAR(glm::dot(to_point, camera->transform().forward()), c.screen.z, 1e-3f)
            << c.what << ": depth runs along the forward axis";
    }
}

TEST_F(CameraTest, TheForwardAxisMeetsTheViewportCentreAndPointsBehindHaveNegativeDepth) {
    const platform::Transform& t = camera->transform();
    // The viewport is x, y, width and height as fractions of the screen. Here x runs from 640 to
    // 1280 and y from 0 to 360, which gives the centre.
    camera->viewport = Vec4(0.5f, 0.0f, 0.5f, 0.5f);  // bottom right quarter: centre (960, 180)
    const Vec3 ahead = camera->world_to_screen_point(t.position() + t.forward() * 70.0f, k_width, k_height);
    EXPECT_NEAR(ahead.x, 960.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 180.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 70.0f, 1e-3f);
    const Vec3 behind = camera->world_to_screen_point(t.position() - t.forward() * 3.0f, k_width, k_height);
    // Depth keeps its sign, so a caller can tell a point behind the camera from one in front.
    EXPECT_NEAR(behind.z, -3.0f, 1e-3f);

    // The view-projection puts a point on the viewport's right edge at clip x = w.
    const Vec3 edge_world = camera->screen_to_world_point(Vec3(1280, 180, 20), k_width, k_height);
    // Clip space spans the viewport, not the screen. Height 180 is the middle of this viewport,
    // hence y = 0; measured against all 720 pixels it would be -0.5.
    const Vec4 clip = camera->view_projection(k_width, k_height) * Vec4(edge_world, 1.0f);
    EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-3f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-3f);
}

}  // namespace
