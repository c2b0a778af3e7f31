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

#include "frontend/application_paused.h"
#include "frontend/gl.h"
#include "frontend/input_recording.h"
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

Key key_for(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_W: return Key::w;
        case SDL_SCANCODE_A: return Key::a;
        case SDL_SCANCODE_S: return Key::s;
        case SDL_SCANCODE_D: return Key::d;
        case SDL_SCANCODE_UP: return Key::up;
        case SDL_SCANCODE_DOWN: return Key::down;
        case SDL_SCANCODE_LEFT: return Key::left;
        case SDL_SCANCODE_RIGHT: return Key::right;
        case SDL_SCANCODE_I: return Key::i;
        case SDL_SCANCODE_J: return Key::j;
        case SDL_SCANCODE_K: return Key::k;
        case SDL_SCANCODE_L: return Key::l;
        case SDL_SCANCODE_SPACE: return Key::space;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::shift;
        case SDL_SCANCODE_C: return Key::c;
        case SDL_SCANCODE_ESCAPE: return Key::escape;
        case SDL_SCANCODE_R: return Key::race;
        case SDL_SCANCODE_F: return Key::brake;
        case SDL_SCANCODE_Q: return Key::steer_left;
        case SDL_SCANCODE_E: return Key::steer_right;
        default: return Key::count;
    }
}

PadButton pad_button_for(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::b;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::x;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::y;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::dpad_right;
        default: return PadButton::count;
    }
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui_sdl = false, imgui_gl = false;
    ImFont* font = nullptr;
    SceneRenderer scene;
    WindowOptions options;
    std::vector<SDL_GameController*> pads;

    ~Impl() {
        if (imgui_gl) ImGui_ImplOpenGL3_Shutdown();
        if (imgui_sdl) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        for (SDL_GameController* pad : pads)
            SDL_GameControllerClose(pad);
        if (context) {
            scene.~SceneRenderer();  // GL objects go while the context lives
            new (&scene) SceneRenderer();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void pixel_size(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

    // Window coordinates (top-left, points) to UI pixels (bottom-left, drawable pixels).
    platform::Vec2 to_ui(float x, float y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        pixel_size(pw, ph);
        const float sx = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
        return {x * sx, static_cast<float>(ph) - y * sy};
    }
};

Window::Window() = default;
Window::~Window() = default;

bool Window::open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.options = options;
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
    if (std::filesystem::exists(k_font_path)) m.font = io.Fonts->AddFontFromFileTTF(k_font_path, 32.0f);
    if (!m.font) m.font = io.Fonts->AddFontDefault();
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

int Window::last_draw_calls() const { return impl_->scene.last_draw_calls(); }

void Window::render(platform::Engine& engine, platform::UiSystem& ui) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    m.pixel_size(w, h);
    m.scene.render(engine, w, h);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI is laid out in drawable pixels; draw in those too, whatever the window's point size.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui::NewFrame();
    draw_ui(ui, *ImGui::GetBackgroundDrawList(), m.font, h);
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
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }
void Window::finish_gpu() { glFinish(); }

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
    }
    InputWriter& writer = recorder ? static_cast<InputWriter&>(*recorder) : engine_writer;
    InputMapper mapper(writer, o.input);
    InputReplay replay;
    std::string error;
    const bool replaying = !o.replay.empty();
    if (replaying && !replay.open(o.replay, error)) {
        std::fprintf(stderr, "borough: %s\n", error.c_str());
        return 1;
    }

    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    bool clamp_next = true;  // the first frame: loading the scene is not game time
    bool fullscreen = false;
    long frame = 0;
    int status = 0;
    auto set_paused = [&](bool paused) {
        if (paused == application_paused()) return;
        set_application_paused(paused);
        if (paused) {
            mapper.release_everything();
        } else {
            clamp_next = true;
        }
    };

    while (!platform::application().quit_requested) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    platform::request_quit();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        set_paused(!o.offscreen);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                        set_paused(false);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.keysym.scancode == SDL_SCANCODE_F11 && e.type == SDL_KEYDOWN && !e.key.repeat) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(m.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    } else if (!replaying) {
                        mapper.key(key_for(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches also arrive as synthesised mouse events; the finger events handle them.
                    if (!replaying && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        mapper.mouse_button(e.type == SDL_MOUSEBUTTONDOWN,
                                            m.to_ui(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (!replaying && e.motion.which != SDL_TOUCH_MOUSEID)
                        mapper.mouse_motion(m.to_ui(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                            platform::Vec2(static_cast<float>(e.motion.xrel),
                                                           static_cast<float>(e.motion.yrel)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    if (replaying) break;
                    const int w = pixel_width(), h = pixel_height();
                    const platform::Vec2 p(e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h));
                    const int phase = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2;
                    mapper.finger(static_cast<std::int64_t>(e.tfinger.fingerId), phase, p);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) m.pads.push_back(pad);
                    break;
                case SDL_CONTROLLERAXISMOTION: {
                    if (replaying) break;
                    const float v = static_cast<float>(e.caxis.value) / 32767.0f;
                    switch (e.caxis.axis) {
                        case SDL_CONTROLLER_AXIS_LEFTX: mapper.pad_axis(PadAxis::left_x, v); break;
                        case SDL_CONTROLLER_AXIS_LEFTY: mapper.pad_axis(PadAxis::left_y, -v); break;
                        case SDL_CONTROLLER_AXIS_RIGHTX: mapper.pad_axis(PadAxis::right_x, v); break;
                        case SDL_CONTROLLER_AXIS_RIGHTY: mapper.pad_axis(PadAxis::right_y, -v); break;
                        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: mapper.pad_axis(PadAxis::right_trigger, v); break;
                        default: break;
                    }
                    break;
                }
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (!replaying) mapper.pad_button(pad_button_for(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                default:
                    break;
            }
        }
        if (platform::application().quit_requested) break;
        if (application_paused()) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        if (o.fixed_frame_time || clamp_next) dt = std::min(dt, k_resume_frame_seconds);
        if (o.fixed_frame_time) dt = k_resume_frame_seconds;
        clamp_next = false;

        if (replaying) {
            float recorded = 0.0f;
            if (!replay.next_frame(engine_writer, recorded, error)) {
                if (!error.empty()) {
                    std::fprintf(stderr, "borough: %s\n", error.c_str());
                    status = 1;
                }
                break;
            }
            dt = recorded;
        } else {
            mapper.apply();
            if (recorder) recorder->end_frame(dt);
        }
        platform::set_screen_size(pixel_width(), pixel_height());
        engine.step(dt);
        ++frame;
        render(engine, ui);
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
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
            const double budget = 1.0 / o.fps_cap;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return status;
}

}  // namespace frontend
