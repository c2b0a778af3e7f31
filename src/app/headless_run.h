#pragma once

#include <string>

#include "app/run_driver.h"
#include "frontend/input_recording.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace app {

struct HeadlessOptions {
    long frames = -1;    // < 0: until the replay ends (needs `replay`)
    std::string record;  // write every input of the run, with `header` first
    frontend::RecordingHeader header;
    std::string replay;  // feed a recording's writes and frame times instead of 1/60 s frames
};

// Steps frames of exactly 1/60 s (a replay's own frame times), printing one summary line per second of
// game time and a final one; the driver's script events apply before the frames they are due in.
// Returns the process exit status: 0, 1 when a file cannot be written or read, 2 for a script error.
int run_headless(platform::Engine& engine, platform::UiSystem* ui, RunDriver& driver,
                 const HeadlessOptions& options);

// "second scene=... frame=... game_time=..." (label first), as every mode prints it.
void print_summary(const char* label, const platform::Engine& engine);

}  // namespace app
