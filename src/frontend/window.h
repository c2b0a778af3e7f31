#pragma once
// The game's window: SDL2 + OpenGL 3.3 core + Dear ImGui (for drawing the UI only). One engine frame
// per displayed frame with the real frame time. Losing focus or minimising pauses (application_paused)
// and lets go of every held control; the first frame after resuming is clamped to 1/60 s, so nothing
// fast-forwards. With `offscreen` the SDL offscreen driver renders without a display (EGL).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/input_mapping.h"
#include "frontend/input_recording.h"
#include "frontend/key_bindings.h"
#include "platform/render/debug_draw.h"

namespace platform {
class Engine;
class UiSystem;
}  // namespace platform

namespace frontend {

class ScenePanel;

struct WindowOptions {
    std::string title = "Borough";
    int width = 1280;  // window size in screen coordinates (more pixels on a high-DPI screen)
    int height = 720;
    bool offscreen = false;
    long frames = -1;        // stop after this many frames; < 0 runs until quit
    std::string screenshot;  // PNG of the last frame (needs frames > 0)
    int fps_cap = 60;        // 30, 60 or 0 (unlimited)
    bool vsync = true;
    bool fixed_frame_time = false;  // every frame 1/60 s (screenshots, benches): repeatable pictures
    bool audio = true;              // sound through the default device (never offscreen)
    std::string record;             // JSON lines of the input writes per frame
    RecordingHeader record_header;  // the recording's first line: seed, scene, screen (a replay's own)
    std::string replay;
    // Before each frame, after the devices: more writes (an input script); false with the reason in
    // the string stops the run with status 2. After each frame: false stops nothing, gives status 1.
    std::function<bool(platform::InputWriter&, std::string&)> before_frame;
    std::function<bool(std::string&)> after_frame;
    InputSettings input;
    KeyBindings bindings = default_key_bindings();
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window, the GL context and the renderers; false with the reason in `error`.
    bool open(const WindowOptions& options, std::string& error);
    // Draws the scene and the UI into the back buffer (no swap).
    void render(platform::Engine& engine, platform::UiSystem& ui);
    // Reads the back buffer (call after render, before swap) and writes a PNG.
    bool save_screenshot(const std::string& path, std::string& error);
    void swap();
    void finish_gpu();  // waits for the GPU (benches time whole frames)
    int pixel_width() const;
    int pixel_height() const;
    int last_draw_calls() const;
    int last_mesh_count() const;  // mesh renderers drawn in the last frame, per camera

    // The debug views F1 and F2 toggle in the loop (tools and tests switch them directly): the scene
    // panel, and the debug lines of every source added to `debug_draw()` (the app adds the waypoint
    // paths).
    void show_scene_panel(bool shown);
    void show_debug_lines(bool shown);
    ScenePanel& scene_panel();
    platform::DebugDraw& debug_draw();

    // The whole loop; returns the process exit status.
    int run(platform::Engine& engine, platform::UiSystem& ui);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
