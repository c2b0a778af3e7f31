#pragma once
// Which frame a service request was made in, so it completes on a later one: the engine's frame count
// when an engine is current, otherwise the service's own update count (tests without an engine).

#include <cstdint>

#include "platform/core/engine.h"

namespace platform::detail {

inline std::int64_t frame_stamp(std::int64_t own_updates) {
    const Engine* current = Engine::current();
    return current != nullptr ? current->time().frame_count : own_updates;
}

}  // namespace platform::detail
