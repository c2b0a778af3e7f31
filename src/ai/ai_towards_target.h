#pragma once
// The AI's bullet visual: it turns towards the chest of whoever the latest AI shooter fired at, takes
// that shot's spread, and flies forward. It sits under the muzzle effect it comes out of, which
// switches it off (or removes it) when its time is up; a pooled effect brings it back to where it
// started and it aims again. With no target, or one without a skeleton or chest, it flies straight.
// One that nothing else removes goes away by itself after a fixed time.

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"

namespace ai {

class AI_towards_target : public platform::Behaviour {
    BOROUGH_COMPONENT(AI_towards_target)
public:
    platform::Ref<platform::Transform> target;  // run-time: the chest aimed at
    float speed = 60.0f;                        // m/s

    void awake() override;
    void on_enable() override;
    void update() override;

    static void declare(auto& t) {
        t.field("target", &AI_towards_target::target);
        t.field("speed", &AI_towards_target::speed);
    }

private:
    void aim();

    bool aimed_ = false;
    bool has_start_pose_ = false;
    platform::Vec3 start_local_position_{0.0f};
    platform::Quat start_local_rotation_ = platform::k_identity;
};

}  // namespace ai
