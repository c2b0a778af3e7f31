#pragma once
// Engine time for sounds, read safely even when no engine is current (a source torn down late).

#include <cstdint>

#include "platform/core/engine.h"

namespace platform::detail {

inline double audio_game_time() {
    const Engine* current = Engine::current();
    return current != nullptr ? current->time().time : 0.0;
}

inline double audio_real_time() {
    const Engine* current = Engine::current();
    return current != nullptr ? current->time().unscaled_time : 0.0;
}

inline std::int64_t audio_frame() {
    const Engine* current = Engine::current();
    return current != nullptr ? current->time().frame_count : 0;
}

}  // namespace platform::detail
