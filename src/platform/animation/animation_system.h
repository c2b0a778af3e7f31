#pragma once
// Advances every enabled animator on an active object in the frame's animation slot, in scaled time,
// and resets an object's animators when it is deactivated. One per engine, added on construction.

#include <cstddef>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

namespace platform {

class Animator;
class Engine;

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Animators call this as they wake or are enabled; adding one twice keeps one entry.
    void add(Animator& animator);
    std::size_t animator_count() const;

    void animation_update(float scaled_delta) override;
    void object_deactivated(GameObject& object) override;

private:
    Engine& engine_;
    std::vector<Ref<Animator>> animators_;  // destroyed ones read null and are dropped each update
    std::vector<Animator*> scratch_;
};

}  // namespace platform
