#pragma once
// Writes every enabled humanoid's pose in the frame's animation slot. Systems run in the order they
// were added, so construct this one after the AnimationSystem: the pose then reads the state the
// animators reached this frame, and late_update code can still override it.

#include <cstddef>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

namespace platform {

class Engine;
class Humanoid;

class HumanoidPoseSystem final : public EngineSystem {
public:
    explicit HumanoidPoseSystem(Engine& engine);
    ~HumanoidPoseSystem() override;
    HumanoidPoseSystem(const HumanoidPoseSystem&) = delete;
    HumanoidPoseSystem& operator=(const HumanoidPoseSystem&) = delete;

    // Humanoids call this as they are enabled; adding one twice keeps one entry.
    void add(Humanoid& humanoid);
    std::size_t humanoid_count() const;

    // Also at zero scaled time: the frozen state gives the same pose again, so code that composes onto
    // the pose after the update (a spine bend) does not pile up while the game is paused.
    void animation_update(float scaled_delta) override;

private:
    Engine& engine_;
    std::vector<Ref<Humanoid>> humanoids_;  // destroyed ones read null and are dropped each update
};

}  // namespace platform
