#pragma once
// The characters' animator controller ("ai", from assets/animators/ai.json).

#include <memory>

#include "platform/animation/animator_controller.h"

namespace ai {

// The registered "ai" controller, loading and registering it on first use; null (logged) when the
// file does not load. Its hit-reaction states' behaviour is registered first, so animators bind it.
std::shared_ptr<const platform::AnimatorController> ai_animator_controller();

}  // namespace ai
