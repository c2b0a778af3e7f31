#pragma once
// Base of the camera rig: what it follows and when. With m_AutoTargetPlayer a missing or inactive
// target is replaced by the object tagged "Player" before every follow step, so a target cleared to
// none lasts at most until the next step.

#include "platform/core/component.h"
#include "platform/core/transform.h"

class AbstractTargetFollower : public platform::Behaviour {
    BOROUGH_COMPONENT(AbstractTargetFollower)
public:
    enum UpdateType { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };

    platform::Ref<platform::Transform> m_Target;
    bool m_AutoTargetPlayer = true;
    int m_UpdateType = FixedUpdate;  // 0 physics step, 1 after the per-frame updates, 2 manual

    static void declare(auto& t) {
        t.field("m_Target", &AbstractTargetFollower::m_Target);
        t.field("m_AutoTargetPlayer", &AbstractTargetFollower::m_AutoTargetPlayer);
        t.field("m_UpdateType", &AbstractTargetFollower::m_UpdateType);
    }

    void start() override;
    void fixed_update() override;
    void late_update() override;
    // The follow step of update type 2.
    void manual_update();

    virtual void FollowTarget(float deltaTime) = 0;
    virtual void SetTarget(platform::Transform* newTransform);
    platform::Transform* Target() const { return m_Target.get(); }

private:
    void retarget_if_lost();
    void FindAndTargetPlayer();
};
