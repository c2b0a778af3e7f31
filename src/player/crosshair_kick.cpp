/*
 * Sizes the crosshair each frame from its animator's progress, relative to the size recorded at
 * start.
 */
#include "player/crosshair_kick.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_rect.h"

void CrosshairKick::start() {
    if (const auto* rect = get_component<platform::UiRect>()) rest_size_ = rect->size_delta;
}

void CrosshairKick::late_update() {
    auto* rect = get_component<platform::UiRect>();
    const auto* animator = get_component<platform::Animator>();
    if (!rect || !animator) return;
    const platform::AnimatorStateInfo state = animator->current_state();
    // With spread 0.6, a quarter of the way through gives 0.75 here and 1.45 times the rest size.
    const float open =
        state.is_name("crosshair_animation") ? 1.0f - std::clamp(state.normalized_time, 0.0f, 1.0f) : 0.0f;
    rect->size_delta = rest_size_ * (1.0f + spread * open);
}
