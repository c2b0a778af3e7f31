#include "app/window_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontend/control_settings.h"
#include "frontend/window.h"
#include "platform/render/debug_draw.h"
#include "traffic/path_drawing.h"
#include "traffic/quality_presets.h"

namespace app {

int run_window(platform::Engine& engine, platform::UiSystem& ui, const CommandLine& line, RunDriver& driver,
               const frontend::RecordingHeader& header) {
    frontend::WindowOptions options;
    options.record_header = header;
    options.before_frame = [&](platform::InputWriter& writer, std::string& error) {
        return driver.before_frame(engine, writer, error);
    };
    options.after_frame = [&](std::string& error) { return driver.after_frame(engine, error); };
    options.frames = line.frames;
    options.screenshot = line.screenshot;
    options.record = line.record;
    options.replay = line.replay;
    options.fps_cap = line.fps_cap;
    // The player's controls. A screenshot reads no devices and must look the same everywhere, so it
    // leaves the settings file alone unless asked to reset it.
    const std::filesystem::path settings_path = frontend::control_settings_path();
    frontend::ControlSettings settings;
    if (line.reset_settings) {
        settings = frontend::reset_control_settings(settings_path);
    } else if (line.screenshot.empty()) {
        settings = frontend::load_control_settings(settings_path).settings;
    }
    options.input = settings.input;
    // The settings' preset, unless the command line picked one; the city's manager applies it at start.
    if (!line.quality && settings.quality) traffic::choose_quality_preset(*settings.quality);
    // A replay lays the controls out as they were recorded, so its pointers land on the same ones.
    ui.set_touch_controls_scale(line.replay.empty() ? settings.input.touch_scale : header.touch_scale);
    options.record_header.touch_scale = ui.touch_controls_scale();
    options.bindings = settings.bindings;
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
    window.debug_draw().add_source(&traffic::add_path_debug_lines);
    return window.run(engine, ui);
}

}  // namespace app
