#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {
namespace {
constexpr std::size_t k_prefetch_ahead = 4;
}

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    engine_.add_system(*this);
}

AnimationSystem::~AnimationSystem() {
    engine_.remove_system(*this);
}

void AnimationSystem::add(Animator& animator) {
    for (const Ref<Animator>& ref : animators_) {
        if (ref.get() == &animator) return;
    }
    animators_.emplace_back(&animator);
}

std::size_t AnimationSystem::animator_count() const {
    return static_cast<std::size_t>(std::count_if(
        animators_.begin(), animators_.end(), [](const Ref<Animator>& ref) { return ref.get() != nullptr; }));
}

void AnimationSystem::animation_update(float scaled_delta) {
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return ref.get() == nullptr; });
    // By index: an event receiver may create objects whose animators join the list mid-walk; they
    // start advancing next frame.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A crowd's animators outgrow the cache: those a few places ahead are asked for early.
        if (i + 2 * k_prefetch_ahead < count) animators_[i + 2 * k_prefetch_ahead].prefetch_entry();
        if (i + k_prefetch_ahead < count) animators_[i + k_prefetch_ahead].prefetch_object();
        Animator* animator = animators_[i].get();
        if (animator && animator->is_active_and_enabled()) animator->advance(scaled_delta);
    }
}

void AnimationSystem::object_deactivated(GameObject& object) {
    scratch_.clear();
    object.get_components<Animator>(scratch_);
    for (Animator* animator : scratch_)
        animator->reset_to_defaults();
}

}  // namespace platform
