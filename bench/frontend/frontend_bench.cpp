// The cost of drawing a 1280x720 frame offscreen (SDL's offscreen driver; on a machine without a GPU
// that is Mesa's software rasteriser, so the figure is a ceiling): the demo scene with its UI, a
// city block of about 900 renderers with characters and cars, and the game's first city, which must
// all stay at a handful of draw calls. Each iteration renders and waits for the GPU. Also counts heap
// allocations per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/ui_demo_scene.h"
#include "content/city_scenes.h"
#include "counting_allocator.h"
#include "frontend/window.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/humanoid/humanoid_builder.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::Vec3;
using platform::Vec4;

// Adds one drawn primitive as its own object. Position and scale are local, so a null parent
// places it in world space, while a part of a car or lamp is given relative to that object and
// moves with it.
void box(platform::Scene& scene, platform::Transform* parent, platform::PrimitiveMesh mesh, Vec3 at,
         Vec3 size, Vec4 colour, const char* texture = "") {
    platform::GameObject& o = scene.create_object("Block", parent);
    o.transform().set_local_position(at);
    o.transform().set_local_scale(size);
    auto& r = o.add_component<platform::MeshRenderer>();
    r.mesh = mesh;
    r.colour = colour;
    r.texture = texture;
}

// 12 x 12 buildings with windows, street lamps, 40 characters and 24 cars of 6 parts each: about
// 900 renderers.
void build_city(platform::Scene& scene) {
    using platform::PrimitiveMesh;
    // The slab is 0.2 thick and centred at -0.1, which puts its upper face at height 0, where the
    // walkers and cars stand.
    box(scene, nullptr, PrimitiveMesh::box, {0, -0.1f, 0}, {300, 0.2f, 300}, {0.4f, 0.4f, 0.42f, 1},
        "asphalt");
    for (int z = 0; z < 12; ++z) {
        for (int x = 0; x < 12; ++x) {
            // The height comes from the grid position and not from a random source, so every run
            // draws the same city. It takes one of five values from 6 to 22: x = 1, z = 0 gives 7
            // % 5 = 2 and a height of 14.
            const float h = 6.0f + static_cast<float>((x * 7 + z * 3) % 5) * 4.0f;
            box(scene, nullptr, PrimitiveMesh::box, {-66.0f + 12.0f * x, h / 2, 10.0f + 12.0f * z}, {8, h, 8},
                {0.6f, 0.55f, 0.5f, 1}, (x + z) % 2 ? "bricks_red" : "concrete");
            // The roof slab is 0.6 thick, so lifting its centre 0.3 above h rests it on the walls;
            // at 8.4 wide it overhangs the 8 wide building by 0.2 on each side.
            box(scene, nullptr, PrimitiveMesh::box, {-66.0f + 12.0f * x, h + 0.3f, 10.0f + 12.0f * z},
                {8.4f, 0.6f, 8.4f}, {0.3f, 0.3f, 0.32f, 1});
        }
    }
    // Lamps fill rows of 12, with the integer division i / 12 choosing the row: lamp 25 is column
    // 1 of row 2, at x = -60, z = 28. The fourth row holds only the last four.
    for (int i = 0; i < 40; ++i) {
        platform::GameObject& lamp = scene.create_object("Lamp");
        lamp.transform().set_position(Vec3(-72.0f + 12.0f * static_cast<float>(i % 12), 4.0f,
                                           4.0f + 12.0f * static_cast<float>(i / 12)));
        box(scene, &lamp.transform(), PrimitiveMesh::cylinder, {0, -2.0f, 0}, {0.15f, 2.0f, 0.15f},
            {0.2f, 0.2f, 0.2f, 1});
        auto& light = lamp.add_component<platform::Light>();
        light.range = 8.0f;
        light.colour = Vec3(1.0f, 0.8f, 0.5f);
    }
    for (int i = 0; i < 40; ++i) {
        platform::GameObject& walker = scene.create_object("Pedestrian");
        walker.transform().set_position(
            Vec3(-70.0f + 3.5f * static_cast<float>(i), 0.0f, 5.0f + static_cast<float>(i % 3)));
        platform::build_humanoid(walker);
    }
    // Cars stand 6 apart in one line in front of the buildings. Each is a body, a cabin and four
    // wheels, and the red part of the body colour climbs from 0.2 to 0.89, so no two bodies match.
    for (int i = 0; i < 24; ++i) {
        platform::GameObject& car = scene.create_object("Car");
        car.transform().set_position(Vec3(-66.0f + 6.0f * static_cast<float>(i), 0.0f, 1.0f));
        platform::Transform* c = &car.transform();
        box(scene, c, PrimitiveMesh::box, {0, 0.65f, 0}, {1.8f, 0.6f, 4.2f},
            {0.2f + 0.03f * static_cast<float>(i), 0.2f, 0.6f, 1});
        box(scene, c, PrimitiveMesh::box, {0, 1.2f, -0.3f}, {1.6f, 0.55f, 2.2f}, {0.2f, 0.25f, 0.3f, 1});
        // The lowest bit of w picks the side and w < 2 picks the end: wheel 0 is at x = -0.92, z =
        // 1.35 and wheel 3 at x = 0.92, z = -1.35.
        for (int w = 0; w < 4; ++w)
            box(scene, c, PrimitiveMesh::cylinder, {w % 2 ? 0.92f : -0.92f, 0.38f, w < 2 ? 1.35f : -1.35f},
                {0.76f, 0.14f, 0.76f}, {0.08f, 0.08f, 0.08f, 1});
    }
    // The camera looks along +z from in front of the first row. The farthest building corners are
    // about 173 away on the ground, so the far clip of 250 leaves the whole block in range and the
    // draw figures cover all of it.
    platform::GameObject& eye = scene.create_object("Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position(Vec3(0.0f, 8.0f, -12.0f));
    eye.transform().look_at(Vec3(0.0f, 2.0f, 30.0f));
    eye.add_component<platform::Camera>().far_clip = 250.0f;
}

// Loads one registered scene, opens an offscreen window, warms both up and then times drawing
// alone. The library may call this several times with growing iteration counts, so all the setup
// is repeated each time, outside the timed loop.
void run_frames(benchmark::State& state, const char* scene_name) {
    // SDL picks its video driver when video starts, so this has to come before the window opens.
    // The last argument replaces a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The engine is declared first because the systems below are built on it; locals are destroyed
    // in reverse order, so it outlives them.
    platform::Engine engine;
    platform::PhysicsWorld physics(engine);
    platform::NavigationWorld navigation(engine);
    platform::UiSystem ui(engine);
    engine.register_scene(app::k_ui_demo_scene, app::build_ui_demo_scene);
    engine.register_scene("city_block", build_city);
    content::register_scenes(engine);
    // The name must match one registered above. On failure the run is reported as an error and
    // returns before the timed loop.
    if (!engine.load_scene_now(scene_name)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    frontend::WindowOptions options;
    options.offscreen = true;
    frontend::Window window;
    std::string error;
    if (!window.open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The size comes from the opened window, so this must follow open, and it precedes the first
    // step so that the warm-up frames already use it.
    platform::set_screen_size(window.pixel_width(), window.pixel_height());
    for (int i = 0; i < 5; ++i) {  // warm: buffers grow to their size, shaders compile lazily
        engine.step(1.0f / 60.0f);
        window.render(engine, ui);
        window.finish_gpu();
    }
    // Taken after the warm-up, so that loading, opening the window and the first growth of buffers
    // are left out of the average.
    const long long allocations_before = bench_support::allocation_count();
    // The engine is not stepped here: every iteration redraws the state left by the fifth warm-up
    // step, so simulation cost stays out of the figure.
    for (auto _ : state) {
        window.render(engine, ui);
        window.finish_gpu();
    }
    // The draw call and mesh counts describe the last frame only, unlike the allocation count,
    // which is averaged over all iterations.
    state.counters["draw_calls"] = window.last_draw_calls();
    state.counters["meshes"] = window.last_mesh_count();
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench_support::allocation_count() - allocations_before) /
        static_cast<double>(state.iterations());
    // Reports the size really drawn; 1280 x 720 gives 921600.
    state.counters["pixels"] = window.pixel_width() * window.pixel_height();
}

void BM_RenderDemoFrame1280x720(benchmark::State& state) {
    run_frames(state, "ui_demo");
}
void BM_RenderCityBlockFrame1280x720(benchmark::State& state) {
    run_frames(state, "city_block");
}
void BM_RenderFirstCityFrame1280x720(benchmark::State& state) {
    run_frames(state, "first");
}

BENCHMARK(BM_RenderDemoFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderCityBlockFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RenderFirstCityFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
