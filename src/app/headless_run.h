#pragma once

#include "platform/core/engine.h"
#include "platform/input/input_script.h"

namespace app {

// Steps `frames` frames of exactly 1/60 s, printing one summary line per second of game time and a
// final one; a script's events are applied before the frames they are due in. Returns the process
// exit status.
int run_headless(platform::Engine& engine, long frames, platform::InputScript* script = nullptr);

}  // namespace app
