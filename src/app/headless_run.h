#pragma once

#include "platform/core/engine.h"

namespace app {

// Steps `frames` frames of exactly 1/60 s, printing one summary line per second of game time and a
// final one. Returns the process exit status.
int run_headless(platform::Engine& engine, long frames);

}  // namespace app
