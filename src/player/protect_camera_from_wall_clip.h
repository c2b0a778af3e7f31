#pragma once
// Pulls the camera in along the pivot's backward axis when geometry comes between pivot and camera,
// and lets it out again when the view clears. Never lets it out beyond 4 from the pivot.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "player/ray_hit_comparer.h"

class ProtectCameraFromWallClip : public platform::Behaviour {
    BOROUGH_COMPONENT(ProtectCameraFromWallClip)
public:
    static constexpr float k_max_distance = 4.0f;  // metres; the bound is fixed, not the start distance
    static constexpr int k_max_hits = 32;          // probe hits considered per frame

    struct ProbeRay {
        platform::Vec3 origin{0.0f};
        platform::Vec3 direction{0.0f, 0.0f, -1.0f};
    };

    float clipMoveTime = 0.05f;          // seconds of smoothing when pulling in
    float returnTime = 0.4f;             // seconds of smoothing when letting out
    float sphereCastRadius = 0.1f;       // metres
    float closestDistance = 0.5f;        // metres
    bool protecting = false;             // something blocked the view on the last frame
    std::string dontClipTag = "Player";  // a body whose rigid body has exactly this tag is ignored
    std::string dontClipTag2 = "Enemy";  // ... or whose rigid body's tag contains this
    platform::Ref<platform::Transform> m_Cam;
    platform::Ref<platform::Transform> m_Pivot;
    float m_OriginalDist = 0.0f;
    float m_MoveVelocity = 0.0f;
    float m_CurrentDist = 0.0f;
    ProbeRay m_Ray;
    std::array<platform::RaycastHit, k_max_hits> m_Hits{};
    RayHitComparer m_RayHitComparer;

    static void declare(auto& t) {
        t.field("clipMoveTime", &ProtectCameraFromWallClip::clipMoveTime);
        t.field("returnTime", &ProtectCameraFromWallClip::returnTime);
        t.field("sphereCastRadius", &ProtectCameraFromWallClip::sphereCastRadius);
        t.field("closestDistance", &ProtectCameraFromWallClip::closestDistance);
        t.field("protecting", &ProtectCameraFromWallClip::protecting);
        t.field("dontClipTag", &ProtectCameraFromWallClip::dontClipTag);
        t.field("dontClipTag2", &ProtectCameraFromWallClip::dontClipTag2);
        t.field("m_Cam", &ProtectCameraFromWallClip::m_Cam);
        t.field("m_Pivot", &ProtectCameraFromWallClip::m_Pivot);
        t.field("m_OriginalDist", &ProtectCameraFromWallClip::m_OriginalDist);
        t.field("m_MoveVelocity", &ProtectCameraFromWallClip::m_MoveVelocity);
        t.field("m_CurrentDist", &ProtectCameraFromWallClip::m_CurrentDist);
    }

    void start() override;
    void late_update() override;

private:
    bool ignored_body(const platform::Collider& collider) const;
    std::array<platform::Collider*, 16> overlaps_{};
};
