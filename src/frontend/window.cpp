/*
 * Opens an SDL window with an OpenGL context and runs the game loop in it. Each running pass polls
 * events, feeds input from devices, a script or a replay to the engine through a chain of writers,
 * steps the engine, then draws the scene, the UI and any overlay into the back buffer and swaps.
 * Setup, drawing and the loop share the state in Impl, which exists only once open has succeeded,
 * so open must come before the other methods. While paused, the loop goes on polling events but
 * neither steps nor draws.
 */
#include "frontend/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "frontend/advert_overlay.h"
#include "frontend/application_paused.h"
#include "frontend/audio_output.h"
#include "frontend/device_events.h"
#include "frontend/gl.h"
#include "frontend/input_recording.h"
#include "frontend/scene_panel.h"
#include "frontend/scene_renderer.h"
#include "frontend/ui_renderer.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/ui/ui_system.h"

namespace frontend {
namespace {

constexpr float k_resume_frame_seconds = 1.0f / 60.0f;
constexpr const char* k_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// SDL and the GL driver stay loaded for the whole process once a window has opened. Unloading them
// dlcloses the driver's modules while their own allocations are still referenced only from those
// modules' globals, which the leak checker then reports as leaks in unknown modules; a process that
// opens a second window (tests, benches) also skips reloading the driver.
bool start_display(bool offscreen, std::string& error) {
    // Set only once everything below has succeeded, so a failed start is tried again by the next
    // call. After a success the offscreen argument has no more effect: the driver chosen first
    // serves later windows too.
    static bool started = false;
    if (started) return true;
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
        return false;
    }
    started = true;
    return true;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui_sdl = false, imgui_gl = false;
    ImFont* font = nullptr;
    SceneRenderer scene;
    AudioOutput audio;
    WindowOptions options;
    std::vector<SDL_GameController*> pads;
    bool show_scene_panel = false;
    bool show_debug_lines = false;
    ScenePanel scene_panel;
    platform::DebugDraw debug_draw;
    platform::DebugLines debug_lines;

    // Also runs when open fails halfway, so each step checks that its part was created. The order
    // matters: the UI backends need the ImGui context, and the GL backend and the scene free GL
    // objects, so they go before the GL context, which goes before its window.
    ~Impl() {
        if (imgui_gl) ImGui_ImplOpenGL3_Shutdown();
        if (imgui_sdl) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        for (SDL_GameController* pad : pads)
            SDL_GameControllerClose(pad);
        if (context) {
            scene.~SceneRenderer();  // GL objects go while the context lives
            // The member's destructor runs once more after this body, so a live object must stand
            // in the storage again; without it the same renderer would be destroyed twice.
            new (&scene) SceneRenderer();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
    }

    void pixel_size(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

    // The two sizes differ on a high-DPI screen: mouse events come in window points, say 1280 by
    // 720, while drawing uses pixels, say 2560 by 1440.
    DisplayGeometry geometry() const {
        DisplayGeometry g;
        SDL_GetWindowSize(window, &g.window_width, &g.window_height);
        pixel_size(g.pixel_width, g.pixel_height);
        return g;
    }
};

Window::Window() = default;
// Defined here because Impl is complete only in this file, and unique_ptr needs the whole type to
// delete it.
Window::~Window() = default;

bool Window::open(const WindowOptions& options, std::string& error) {
    if (!start_display(options.offscreen, error)) return false;
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.options = options;
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!m.window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        impl_.reset();
        return false;
    }
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        impl_.reset();
        return false;
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    if (!m.scene.init()) {
        error = "the renderer's shaders did not build on this OpenGL";
        impl_.reset();
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // AddFontFromFileTTF can assert on a missing file, hence the check. ImGui's built-in font
    // stands in when this one is absent or fails to load.
    if (std::filesystem::exists(k_font_path)) m.font = io.Fonts->AddFontFromFileTTF(k_font_path, 32.0f);
    if (!m.font) m.font = io.Fonts->AddFontDefault();
    if (options.audio && !options.offscreen) {
        std::string why;
        if (!m.audio.open(why)) platform::log("audio: " + why + "; playing without sound");
    }
    m.imgui_sdl = ImGui_ImplSDL2_InitForOpenGL(m.window, m.context);
    m.imgui_gl = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!m.imgui_sdl || !m.imgui_gl) {
        error = "cannot start the UI drawing";
        impl_.reset();
        return false;
    }
    return true;
}

int Window::pixel_width() const {
    int w = 0, h = 0;
    impl_->pixel_size(w, h);
    return w;
}

int Window::pixel_height() const {
    int w = 0, h = 0;
    impl_->pixel_size(w, h);
    return h;
}

int Window::last_draw_calls() const {
    return impl_->scene.last_draw_calls();
}
int Window::last_mesh_count() const {
    return impl_->scene.last_mesh_count();
}
void Window::show_scene_panel(bool shown) {
    impl_->show_scene_panel = shown;
}
void Window::show_debug_lines(bool shown) {
    impl_->show_debug_lines = shown;
}
platform::DebugDraw& Window::debug_draw() {
    return impl_->debug_draw;
}
ScenePanel& Window::scene_panel() {
    return impl_->scene_panel;
}

void Window::render(platform::Engine& engine, platform::UiSystem& ui) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    m.pixel_size(w, h);
    // The lines are passed to the scene whether or not the view is on, so switching it off must
    // empty what an earlier frame collected.
    if (m.show_debug_lines) {
        m.debug_draw.collect(engine, m.debug_lines);
    } else {
        m.debug_lines.clear();
    }
    m.scene.render(engine, w, h, m.debug_lines.lines());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI is laid out in drawable pixels; draw in those too, whatever the window's point size, and
    // bring the backend's mouse (in window points) into the same pixels.
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend's NewFrame sets the display size and framebuffer scale in window points, so
    // these values must be written after it and before ImGui::NewFrame uses them. With 1280 points
    // across 2560 pixels, a mouse x of 100 becomes 200; the max with 1 avoids dividing by zero.
    const DisplayGeometry g = m.geometry();
    io.MousePos.x *= static_cast<float>(w) / static_cast<float>(std::max(g.window_width, 1));
    io.MousePos.y *= static_cast<float>(h) / static_cast<float>(std::max(g.window_height, 1));
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    draw_ui(ui, *ImGui::GetBackgroundDrawList(), m.font, h);
    if (m.show_scene_panel) m.scene_panel.draw(engine);
    if (const std::optional<platform::ShowingAdvert> advert = showing_advert())
        draw_advert_overlay(*ImGui::GetForegroundDrawList(), m.font, *advert, w, h);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool Window::save_screenshot(const std::string& path, std::string& error) {
    const int w = pixel_width(), h = pixel_height();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The frame is always opaque: the alpha channel is what the blending left, not transparency.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // OpenGL hands rows over from the bottom up and PNG stores them from the top down. The setting
    // is global to stb_image_write and stays on.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
}
void Window::finish_gpu() {
    glFinish();
}

int Window::run(platform::Engine& engine, platform::UiSystem& ui) {
    Impl& m = *impl_;
    const WindowOptions& o = m.options;
    EngineInputWriter engine_writer(engine, ui);
    std::unique_ptr<RecordingWriter> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<RecordingWriter>(engine_writer, o.record);
        if (!recorder->ok()) {
            std::fprintf(stderr, "borough: cannot create the recording %s\n", o.record.c_str());
            return 1;
        }
        RecordingHeader header = o.record_header;
        // Pointer writes are in this window's pixels, so its size goes into the header for a later
        // replay to scale by.
        header.screen_width = pixel_width();
        header.screen_height = pixel_height();
        recorder->write_header(header);
    }
    // The recorder is built on engine_writer and sits in front of it, so whatever the devices or
    // before_frame write passes through the recorder first.
    InputWriter& writer = recorder ? static_cast<InputWriter&>(*recorder) : engine_writer;
    InputMapper mapper(writer, o.input);
    DeviceEventRouter router(mapper, o.bindings);
    InputReplay replay;
    std::string error;
    const bool replaying = !o.replay.empty();
    if (replaying && !replay.open(o.replay, error)) {
        std::fprintf(stderr, "borough: %s\n", error.c_str());
        return 1;
    }

    int status = 0;
    if (o.after_frame && !o.after_frame(error)) {  // frame 0: the scene as loaded
        std::fprintf(stderr, "borough: %s\n", error.c_str());
        status = 1;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    bool clamp_next = true;  // the first frame: loading the scene is not game time
    bool fullscreen = false;
    long frame = 0;
    auto set_paused = [&](bool paused) {
        // Minimising can bring both a focus and a window event, so a repeat returns early and only
        // a real change releases the controls or clamps the next frame.
        if (paused == application_paused()) return;
        set_application_paused(paused);
        if (paused) {
            // Keys are let go here because their release events may never reach a window that has
            // lost the focus.
            router.forget_held_keys();
            mapper.release_everything();
        } else {
            clamp_next = true;
        }
    };

    // A full-screen advert takes every pointer and key; what the game held is let go when it opens.
    bool advert_showing = false;
    auto press_overlay = [&](const SDL_Event& e) {
        const DisplayGeometry g = m.geometry();
        // SDL can also report a finger as a mouse press; skipping that copy keeps one touch from
        // pressing the overlay twice.
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
            press_advert_overlay(
                g.window_point_to_ui(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                g.pixel_width, g.pixel_height);
        if (e.type == SDL_FINGERDOWN)
            press_advert_overlay(g.finger_to_ui(e.tfinger.x, e.tfinger.y), g.pixel_width, g.pixel_height);
    };
    // With the scene panel open, ImGui sees every event and keeps those aimed at its window.
    auto scene_panel_takes = [&](const SDL_Event& e) {
        // ImGui works out its capture flags in NewFrame, so they reflect the last drawn frame.
        // Events other than mouse and keyboard return false here and go on to the game as well.
        ImGui_ImplSDL2_ProcessEvent(&e);
        const ImGuiIO& io = ImGui::GetIO();
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
                return io.WantCaptureMouse;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                return io.WantCaptureKeyboard;
            default:
                return false;
        }
    };
    while (!platform::application().quit_requested) {
        const bool advert_now = showing_advert().has_value();
        // True only on the pass where the advert appears, so input is released once. During a
        // replay the devices are not routed, so they hold nothing to release.
        if (advert_now && !advert_showing && !replaying) {
            router.forget_held_keys();
            mapper.release_everything();
        }
        advert_showing = advert_now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    platform::request_quit();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        set_paused(!o.offscreen);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED)
                        set_paused(false);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    // For an added pad the event carries a device index, for a removed one an
                    // instance id, which is why removal compares the ids of the open pads.
                    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                        m.pads.push_back(pad);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    for (auto it = m.pads.begin(); it != m.pads.end(); ++it) {
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != e.cdevice.which)
                            continue;
                        SDL_GameControllerClose(*it);
                        m.pads.erase(it);
                        mapper.release_pad();  // an unplugged pad must not leave a stick held
                        break;
                    }
                    break;
                default:
                    // Window keys come first and work during a replay, under an advert and with
                    // the panel open. Other events go to the panel if it takes them, else to the
                    // advert, else to the game; a replay drops the last kind.
                    switch (window_key_of(e)) {
                        case WindowKey::toggle_fullscreen:
                            fullscreen = !fullscreen;
                            SDL_SetWindowFullscreen(m.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                            break;
                        case WindowKey::toggle_scene_panel:
                            m.show_scene_panel = !m.show_scene_panel;
                            break;
                        case WindowKey::toggle_debug_lines:
                            m.show_debug_lines = !m.show_debug_lines;
                            break;
                        case WindowKey::none:
                            if (m.show_scene_panel && scene_panel_takes(e)) break;
                            if (advert_showing) {
                                press_overlay(e);
                            } else if (!replaying) {
                                router.route(e, m.geometry());
                            }
                            break;
                    }
                    break;
            }
        }
        if (platform::application().quit_requested) break;
        if (application_paused()) {
            // Given a null event, SDL leaves the one that woke it in the queue for the poll above.
            // The wait lasts about 100 ms at most, and resetting last keeps the paused time out of
            // the next frame.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        // The clamp only shortens: after a 0.5 s load the frame counts as 1/60 s, while one of
        // 1/144 s keeps its length. A fixed frame time ignores the clock altogether.
        if (o.fixed_frame_time || clamp_next) dt = std::min(dt, k_resume_frame_seconds);
        if (o.fixed_frame_time) dt = k_resume_frame_seconds;
        clamp_next = false;

        // Before any write: a script's taps and clicks find the layout at this frame's size.
        platform::set_screen_size(pixel_width(), pixel_height());
        engine_writer.begin_frame();
        if (replaying) {
            float recorded = 0.0f;
            // Pointers were written on the recorded screen; this window may be another size.
            // (A recording without a header says nothing of its screen: 0.)
            const RecordingHeader& h = o.record_header;
            // A recording made at 1280 by 720 and replayed at 1920 by 1080 scales pointers by 1.5
            // both ways.
            const platform::Vec2 scale =
                h.screen_width > 0 && h.screen_height > 0
                    ? platform::Vec2(static_cast<float>(pixel_width()) / static_cast<float>(h.screen_width),
                                     static_cast<float>(pixel_height()) / static_cast<float>(h.screen_height))
                    : platform::Vec2(1.0f);
            ScreenScaledWriter scaled(engine_writer, scale);
            // False without a message ends the loop and leaves the status alone; a message makes
            // it 1. The recorded time then replaces the measured one, so the engine takes the same
            // steps however fast this machine runs.
            if (!replay.next_frame(scaled, recorded, error)) {
                if (!error.empty()) {
                    std::fprintf(stderr, "borough: %s\n", error.c_str());
                    status = 1;
                }
                break;
            }
            dt = recorded;
        } else {
            // Devices write first and the script second, and the recorder closes the frame after
            // both, so all of it is recorded with this frame's time.
            mapper.apply();
            if (o.before_frame && !o.before_frame(writer, error)) {
                std::fprintf(stderr, "borough: %s\n", error.c_str());
                status = 2;
                break;
            }
            if (recorder) recorder->end_frame(dt);
        }
        engine.step(dt);
        ++frame;
        if (o.after_frame && !o.after_frame(error)) {
            std::fprintf(stderr, "borough: %s\n", error.c_str());
            status = 1;
        }
        render(engine, ui);
        // The counter has already gone up, so frames = 3 ends on the third pass, and 0 still runs
        // one. Paused passes do not get here and are not counted.
        const bool last_frame = o.frames >= 0 && frame >= o.frames;
        if (last_frame && !o.screenshot.empty()) {
            if (!save_screenshot(o.screenshot, error)) {
                std::fprintf(stderr, "borough: %s\n", error.c_str());
                status = 1;
            }
        }
        swap();
        if (last_frame) break;
        if (o.fps_cap > 0 && !o.offscreen) {
            // Measured from this frame's start, after the events: at 60 fps the budget is 16.67
            // ms, so a frame that took 10 ms sleeps 6, the fraction being cut off. A frame over
            // its budget does not sleep.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            const double budget = 1.0 / o.fps_cap;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return status;
}

}  // namespace frontend
