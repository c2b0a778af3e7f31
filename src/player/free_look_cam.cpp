#include "player/free_look_cam.h"

#include "missions/tutorial_ingame.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_queries.h"
#include "player/player_class_wide_state.h"

using platform::Vec3;

void FreeLookCam::awake() {
    PivotBasedCameraRig::awake();
    if (!cam_script) cam_script = this;
    apply_cursor();
    // A rig placed at a yaw (the player's spawn heading) starts looking that way: the look angle
    // rebuilds the rig's rotation from scratch on the first frame, so it must carry the placed yaw,
    // and the pivot's goal is a local rotation, so its yaw and roll are taken locally. Taking the
    // pivot's world angles would hand the rig's yaw to the pivot too, and the rig would swing back
    // to 0 while the pivot kept the turn: the camera then sits behind the head, not the shoulder.
    m_LookAngle += transform().local_euler_angles().y;
    if (platform::Transform* pivot = m_Pivot.get()) {
        m_PivotEulers = pivot->local_euler_angles();
        m_PivotTargetRot = pivot->local_rotation();
    }
    m_TransformTargetRot = transform().local_rotation();
}

void FreeLookCam::apply_cursor() const {
    platform::input().set_cursor(!m_LockCursor, m_LockCursor);
}

void FreeLookCam::on_disable() {
    platform::input().set_cursor(true, false);
}

void FreeLookCam::update() {
    if (PlayerClassWideState::switch_camera_towards_car) {
        Car_Follow_Method();
    } else {
        HandleRotationMovement();
    }
    if (m_LockCursor && platform::input().mouse_button_up(0)) apply_cursor();
}

void FreeLookCam::FollowTarget(float deltaTime) {
    const platform::Transform* target = m_Target.get();
    if (!target) return;
    transform().set_position(
        platform::lerp(transform().position(), target->position(), deltaTime * m_MoveSpeed));
}

void FreeLookCam::HandleRotationMovement() {
    if (platform::time_scale() < platform::k_smallest_float) return;
    const platform::Input& in = platform::input();
    const float x = in.axis("Mouse X");
    const float y = in.axis("Mouse Y");
    if (x != 0.0f && Tutorial_ingame::tutorial_mode) {
        platform::GameObject* guide = rotate_cam_guide.get();
        if (guide && guide->active_self()) {
            guide->set_active(false);
            if (Tutorial_ingame* tutorial = Tutorial_ingame::tutorial_ingame_script.get())
                tutorial->next_tutorial(4.0f);
        }
    }
    m_LookAngle += x * m_TurnSpeed;
    m_TransformTargetRot = platform::quat_from_euler(0.0f, m_LookAngle, 0.0f);
    if (m_VerticalAutoReturn) {
        m_TiltAngle = y > 0.0f ? platform::lerp(0.0f, -m_TiltMin, y) : platform::lerp(0.0f, m_TiltMax, -y);
    } else {
        m_TiltAngle = platform::clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
    }
    m_PivotTargetRot = platform::quat_from_euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);

    platform::Transform* pivot = m_Pivot.get();
    if (m_TurnSmoothing > 0.0f) {
        const float t = m_TurnSmoothing * platform::delta_time();
        if (pivot) pivot->set_local_rotation(platform::slerp(pivot->local_rotation(), m_PivotTargetRot, t));
        transform().set_local_rotation(
            platform::slerp(transform().local_rotation(), m_TransformTargetRot, t));
    } else {
        if (pivot) pivot->set_local_rotation(m_PivotTargetRot);
        transform().set_local_rotation(m_TransformTargetRot);
    }
}

void FreeLookCam::Car_Follow_Method() {
    const platform::Transform* target = m_Target.get();
    if (!target) return;
    const float dt = platform::delta_time();
    const Vec3 rig = transform().euler_angles();
    const Vec3 aim = target->euler_angles();
    const float pitch = platform::smooth_damp_angle(rig.x, aim.x + Angle, xVelocity, smooth, dt);
    const float yaw = platform::smooth_damp_angle(rig.y, aim.y, yVelocity, smooth, dt);
    transform().set_euler_angles(Vec3(pitch, yaw, 0.0f));

    const Vec3 direction = transform().rotation() * platform::k_back;
    const Vec3 anchor = target->position() + Vec3(0.0f, height, 0.0f);
    float d = distance;
    platform::RaycastHit hit;
    if (platform::raycast(anchor, direction, distance, hit, lineOfSightMask)) d = hit.distance;
    if (platform::Transform* pivot = m_Pivot.get()) pivot->set_local_rotation(platform::k_identity);
    transform().set_position(anchor + direction * d);
}
