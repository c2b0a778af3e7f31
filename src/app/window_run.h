#pragma once
// The windowed modes of `borough`: a window, an offscreen screenshot, recording and replaying input.

#include "app/command_line.h"
#include "app/run_driver.h"
#include "frontend/input_recording.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace app {

// Opens the window (offscreen for --screenshot) and runs the already-loaded scene, with the driver's
// script and dumps; a recording starts with `header`. The exit status.
int run_window(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& line, RunDriver& driver,
               const frontend::RecordingHeader& header);

}  // namespace app
