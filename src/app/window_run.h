#pragma once
// The windowed modes of `borough`: a window, an offscreen screenshot, recording and replaying input.

#include "app/command_line.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace app {

// Opens the window (offscreen for --screenshot) and runs the already-loaded scene; the exit status.
int run_window(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& line);

}  // namespace app
