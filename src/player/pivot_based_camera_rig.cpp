/*
 * Finds the camera and its parent; with no camera, both references stay as they were.
 */
#include "player/pivot_based_camera_rig.h"

#include "platform/core/camera.h"
#include "platform/core/game_object.h"

void PivotBasedCameraRig::awake() {
    platform::Camera* camera = get_component_in_children<platform::Camera>(true);
    if (!camera) return;
    m_Cam = &camera->transform();
    m_Pivot = camera->transform().parent();
}
