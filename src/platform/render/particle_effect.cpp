/*
 * Whether an effect is playing is worked out on demand from a flag and a start time; nothing here
 * clears the flag when a play runs out.
 */
#include "platform/render/particle_effect.h"

#include "platform/core/time.h"

namespace platform {

void ParticleEffect::play() {
    if (!is_active_and_enabled()) return;
    playing_ = true;
    ++play_count_;
    started_at_ = game_time();
}

void ParticleEffect::stop() { playing_ = false; }

bool ParticleEffect::is_playing() const {
    if (!playing_) return false;
    // Started at 2.0 with duration 0.5, this turns false at 2.5.
    return loop || game_time() - started_at_ < duration;
}

}  // namespace platform
