#pragma once
// The orbit camera round the player: the rig root follows the target and turns with the look axes,
// the pivot tilts. While the player drives it becomes a chase view behind the car instead.

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "player/pivot_based_camera_rig.h"

class FreeLookCam : public PivotBasedCameraRig {
    BOROUGH_COMPONENT(FreeLookCam)
public:
    static inline platform::Ref<FreeLookCam> cam_script;  // first instance wins

    float m_MoveSpeed = 1.0f;      // follow rate of the rig position, per second
    float m_TurnSpeed = 1.5f;      // degrees per unit of look axis per frame
    float m_TurnSmoothing = 0.1f;  // rotation smoothing rate; <= 0: no smoothing
    float m_TiltMax = 75.0f;       // degrees, largest downward tilt
    float m_TiltMin = 45.0f;       // degrees, largest upward tilt (used negated)
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;
    float m_LookAngle = 0.0f;  // degrees
    float m_TiltAngle = 0.0f;  // degrees
    platform::Vec3 m_PivotEulers{0.0f};
    platform::Quat m_PivotTargetRot = platform::k_identity;
    platform::Quat m_TransformTargetRot = platform::k_identity;
    float smooth = 0.3f;                      // seconds, smoothing of the car-follow angles (0 while aiming)
    float distance = 5.0f;                    // metres behind the car-follow target
    float height = 1.0f;                      // metres above it
    float Angle = 20.0f;                      // degrees of downward pitch added to the target's
    platform::LayerMask lineOfSightMask = 0;  // nothing: the view always sits `distance` behind
    float xVelocity = 0.0f;
    float yVelocity = 0.0f;
    platform::Ref<platform::GameObject> rotate_cam_guide;

    static void declare(auto& t) {
        PivotBasedCameraRig::declare(t);
        t.field("m_MoveSpeed", &FreeLookCam::m_MoveSpeed);
        t.field("m_TurnSpeed", &FreeLookCam::m_TurnSpeed);
        t.field("m_TurnSmoothing", &FreeLookCam::m_TurnSmoothing);
        t.field("m_TiltMax", &FreeLookCam::m_TiltMax);
        t.field("m_TiltMin", &FreeLookCam::m_TiltMin);
        t.field("m_LockCursor", &FreeLookCam::m_LockCursor);
        t.field("m_VerticalAutoReturn", &FreeLookCam::m_VerticalAutoReturn);
        t.field("m_LookAngle", &FreeLookCam::m_LookAngle);
        t.field("m_TiltAngle", &FreeLookCam::m_TiltAngle);
        t.field("m_PivotEulers", &FreeLookCam::m_PivotEulers);
        t.field("m_PivotTargetRot", &FreeLookCam::m_PivotTargetRot);
        t.field("m_TransformTargetRot", &FreeLookCam::m_TransformTargetRot);
        t.field("smooth", &FreeLookCam::smooth);
        t.field("distance", &FreeLookCam::distance);
        t.field("height", &FreeLookCam::height);
        t.field("Angle", &FreeLookCam::Angle);
        t.field("lineOfSightMask", &FreeLookCam::lineOfSightMask);
        t.field("xVelocity", &FreeLookCam::xVelocity);
        t.field("yVelocity", &FreeLookCam::yVelocity);
        t.field("rotate_cam_guide", &FreeLookCam::rotate_cam_guide);
        t.operation("Car_Follow_Method", &FreeLookCam::Car_Follow_Method);
    }

    void awake() override;
    void update() override;
    void on_disable() override;

    void FollowTarget(float deltaTime) override;
    // The chase view behind the driven car (the target is then the seated player).
    void Car_Follow_Method();

private:
    void HandleRotationMovement();
    void apply_cursor() const;
};
