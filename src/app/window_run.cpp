#include "app/window_run.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/window.h"

namespace app {

int run_window(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& line) {
    frontend::WindowOptions options;
    options.frames = line.frames;
    options.screenshot = line.screenshot;
    options.record = line.record;
    options.replay = line.replay;
    options.fps_cap = line.fps_cap;
    if (!line.screenshot.empty()) {
        // A screenshot needs no display: the offscreen driver renders through EGL, and every frame is
        // 1/60 s so the picture is the same on every machine.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        options.offscreen = true;
        options.fixed_frame_time = true;
    }
    frontend::Window window;
    std::string error;
    if (!window.open(options, error)) {
        std::fprintf(stderr, "borough: %s\n", error.c_str());
        return 1;
    }
    return window.run(engine, ui);
}

}  // namespace app
