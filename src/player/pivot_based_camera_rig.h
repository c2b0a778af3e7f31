#pragma once
// A rig whose camera hangs from a pivot: the rig root follows and turns, the pivot tilts.

#include "platform/core/transform.h"
#include "player/abstract_target_follower.h"

class PivotBasedCameraRig : public AbstractTargetFollower {
    BOROUGH_COMPONENT(PivotBasedCameraRig)
public:
    platform::Ref<platform::Transform> m_Cam;    // the first camera among the rig's descendants
    platform::Ref<platform::Transform> m_Pivot;  // that camera's parent

    static void declare(auto& t) {
        AbstractTargetFollower::declare(t);
        t.field("m_Cam", &PivotBasedCameraRig::m_Cam);
        t.field("m_Pivot", &PivotBasedCameraRig::m_Pivot);
    }

    void awake() override;
};
