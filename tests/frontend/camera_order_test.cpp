// Cameras draw lowest depth first, the main camera last among equals, so without a depth field (the
// engine's camera today) the main camera's picture is the one on top.

#include <gtest/gtest.h>

#include <vector>

#include "frontend/camera_order.h"

namespace {

struct PlainCamera {
    int id = 0;
};
struct LayeredCamera {
    int id = 0;
    float depth = 0.0f;
    platform::Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

template <class C>
std::vector<int> ids(const std::vector<C*>& cameras) {
    std::vector<int> out;
    for (const C* c : cameras)
        out.push_back(c->id);
    return out;
}

TEST(CameraOrder, LowerDepthDrawsFirstAndTheMainCameraClosesItsDepth) {
    LayeredCamera minimap{1, 5.0f}, market{2, 0.0f}, gameplay{3, 0.0f}, sky{4, -1.0f};
    std::vector<LayeredCamera*> cameras{&minimap, &market, &gameplay, &sky};
    frontend::sort_cameras_for_drawing(cameras, static_cast<const LayeredCamera*>(&gameplay));
    EXPECT_EQ(ids(cameras), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(frontend::camera_viewport(minimap), platform::Vec4(0, 0, 1, 1));
}

TEST(CameraOrder, WithoutDepthsTheMainCameraIsDrawnLastAndTheRestKeepTheirOrder) {
    PlainCamera a{1}, b{2}, main{3}, c{4};
    std::vector<PlainCamera*> cameras{&a, &b, &main, &c};
    frontend::sort_cameras_for_drawing(cameras, static_cast<const PlainCamera*>(&main));
    EXPECT_EQ(ids(cameras), (std::vector<int>{1, 2, 4, 3}));
    // No main camera (the market, with the gameplay camera off): the enabling order stands.
    frontend::sort_cameras_for_drawing(cameras, static_cast<const PlainCamera*>(nullptr));
    EXPECT_EQ(ids(cameras), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_FLOAT_EQ(frontend::camera_depth(a), 0.0f);
    EXPECT_EQ(frontend::camera_viewport(a), platform::Vec4(0, 0, 1, 1));
}

}  // namespace
