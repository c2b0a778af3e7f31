/*
 * Probes backwards from the pivot after each frame's updates and smooths the camera's local
 * distance towards the nearest blocking hit, or back to its rest distance. `start` finds the
 * camera and measures that rest distance; without a camera or a parent pivot `late_update` does
 * nothing. `m_CurrentDist` and `m_MoveVelocity` carry the smoothing from one frame to the next.
 */
#include "player/protect_camera_from_wall_clip.h"

#include <algorithm>
#include <span>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigid_body.h"

using platform::Vec3;

void ProtectCameraFromWallClip::start() {
    platform::Camera* camera = get_component_in_children<platform::Camera>(true);
    if (!camera) return;
    m_Cam = &camera->transform();
    m_Pivot = camera->transform().parent();
    m_OriginalDist = platform::length(camera->transform().local_position());
    m_CurrentDist = m_OriginalDist;
}

bool ProtectCameraFromWallClip::ignored_body(const platform::Collider& collider) const {
    const platform::RigidBody* body = collider.attached_rigid_body();
    // Geometry without a rigid body has no tag to exempt it here, so it blocks the view.
    if (!body) return false;
    return body->compare_tag(dontClipTag) || body->tag().find(dontClipTag2) != std::string::npos;
}

void ProtectCameraFromWallClip::late_update() {
    platform::Transform* pivot = m_Pivot.get();
    platform::Transform* cam = m_Cam.get();
    if (!pivot || !cam) return;
    float target_distance = m_OriginalDist;
    m_Ray.origin = pivot->position() + pivot->forward() * sphereCastRadius;
    m_Ray.direction = -pivot->forward();

    // A start inside solid static geometry makes a sphere cast report nothing useful: probe with a
    // ray from a little further forward instead.
    const int overlaps = platform::overlap_sphere(m_Ray.origin, sphereCastRadius, overlaps_);
    bool initial_intersect = false;
    for (int i = 0; i < overlaps; ++i) {
        const platform::Collider* c = overlaps_[static_cast<std::size_t>(i)];
        if (!c->is_trigger() && !c->attached_rigid_body()) {
            initial_intersect = true;
            break;
        }
    }
    int count = 0;
    if (initial_intersect) {
        m_Ray.origin += pivot->forward() * sphereCastRadius;
        count =
            platform::raycast_all(m_Ray.origin, m_Ray.direction, m_OriginalDist - sphereCastRadius, m_Hits);
    } else {
        // With a rest distance of 3 and a radius of 0.1, the sphere starts 0.1 ahead of the pivot
        // and travels 3.1, so its centre ends 3 behind it.
        count = platform::sphere_cast_all(m_Ray.origin, sphereCastRadius, m_Ray.direction,
                                          m_OriginalDist + sphereCastRadius, m_Hits);
    }
    const std::span<platform::RaycastHit> hits(m_Hits.data(), static_cast<std::size_t>(count));
    // The loop below stops at the first acceptable hit, so the hits must be in distance order.
    std::sort(hits.begin(), hits.end(), m_RayHitComparer);

    bool hit_something = false;
    for (const platform::RaycastHit& hit : hits) {
        if (!hit.collider || hit.collider->is_trigger() || ignored_body(*hit.collider)) continue;
        // Measured from the pivot, not the probe's start ahead of it: a hit at local z -1.8 gives
        // 1.8.
        target_distance = -pivot->inverse_transform_point(hit.point).z;
        hit_something = true;
        break;
    }
    protecting = hit_something;

    const float smooth_time = m_CurrentDist > target_distance ? clipMoveTime : returnTime;
    m_CurrentDist = platform::smooth_damp(m_CurrentDist, target_distance, m_MoveVelocity, smooth_time,
                                          platform::delta_time());
    // A hit at 0.2 still leaves the camera at `closestDistance`.
    m_CurrentDist = platform::clamp(m_CurrentDist, closestDistance, k_max_distance);
    cam->set_local_position(-platform::k_forward * m_CurrentDist);
}
