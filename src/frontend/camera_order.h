#pragma once
// The order cameras draw in: by depth, lower first (a later camera draws over the earlier ones, on a
// cleared depth buffer); at equal depth in the order they were enabled, the main camera last. A camera
// type without a `depth` field has depth 0 for all, so a second full-screen camera left enabled in a
// scene (a minimap's) never hides the gameplay view, and with the gameplay camera switched off (the
// market) the other enabled cameras show. A camera with a `viewport` (x, y, width, height as fractions
// of the screen) draws into that part only.

#include <cstddef>
#include <vector>

#include "platform/math/types.h"

namespace frontend {

template <class CameraT>
float camera_depth(const CameraT& camera) {
    if constexpr (requires { camera.depth; }) {
        return static_cast<float>(camera.depth);
    } else {
        return 0.0f;
    }
}

template <class CameraT>
platform::Vec4 camera_viewport(const CameraT& camera) {
    if constexpr (requires { camera.viewport; }) {
        return platform::Vec4(camera.viewport);
    } else {
        return platform::Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
}

// Sorts in place; an insertion sort, as there are a handful of cameras and the frame must not allocate.
template <class CameraT>
void sort_cameras_for_drawing(std::vector<CameraT*>& cameras, const CameraT* main) {
    auto before = [main](const CameraT* a, const CameraT* b) {
        const float da = camera_depth(*a), db = camera_depth(*b);
        if (da != db) return da < db;
        return b == main && a != main;
    };
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        CameraT* c = cameras[i];
        std::size_t j = i;
        while (j > 0 && before(c, cameras[j - 1])) {
            cameras[j] = cameras[j - 1];
            --j;
        }
        cameras[j] = c;
    }
}

}  // namespace frontend
