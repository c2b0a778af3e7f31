// borough: the game. Starts in the first scene with a window, or runs headless for tests and tools.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/built_in_scenes.h"
#include "app/command_line.h"
#include "app/data_snapshot.h"
#include "app/headless_run.h"
#include "app/run_driver.h"
#include "app/run_seed.h"
#include "app/scene_start.h"
#include "app/state_dump.h"
#include "app/window_run.h"
#include "content/city_scenes.h"
#include "frontend/control_settings.h"
#include "frontend/input_recording.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/services/services.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/storage_writer.h"
#include "platform/ui/ui_system.h"
#include "player/player_spawn.h"
#include "player/player_yard_scene.h"
#include "player/weapon_pickups.h"
#include "save/save_command.h"
#include "traffic/quality_presets.h"

namespace app {

// The game's first scene ("Menu") once the game registers it, else the first scene that is not one of
// the built-in demos, else "core_demo".
// Every controller in assets/animators, registered by name before any scene wakes its animators; a
// bad file is named on stderr and the rest still load.
void register_animator_assets() {
    std::error_code error;
    const std::filesystem::path folder = platform::asset_path("animators");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        platform::AnimatorControllerLoad load = platform::load_animator_controller(entry.path().string());
        if (load) {
            platform::register_animator_controller(load.controller);
        } else {
            std::fprintf(stderr, "borough: %s\n", load.error.c_str());
        }
    }
    if (error) std::fprintf(stderr, "borough: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
}

std::string default_scene(const platform::Engine& engine) {
    if (engine.has_scene("Menu")) return "Menu";
    for (const std::string& name : engine.scene_names()) {
        if (name != "core_demo" && name != "ui_demo") return name;
    }
    return "core_demo";
}

}  // namespace app

int main(int argc, char** argv) {
    std::string error;
    const std::optional<app::CommandLine> line = app::parse_command_line(argc, argv, error);
    if (!line) {
        std::fprintf(stderr, "borough: %s\n\n%s", error.c_str(), app::usage_text());
        return 2;
    }
    if (line->help) {
        std::fputs(app::usage_text(), stdout);
        return 0;
    }
    if (!line->data_dir.empty()) platform::set_data_folder(line->data_dir);
    if (!line->subcommand.empty()) {  // "save ..." is the only subcommand
        std::vector<std::string_view> words(line->subcommand.begin() + 1, line->subcommand.end());
        return save::run_save_command(words, std::cout, std::cerr);
    }

    // A replay repeats the recorded run: its seed, scene and saved data unless the command line says
    // otherwise. Both are settled before anything reads the data folder.
    std::optional<frontend::RecordingHeader> recorded;
    app::ReplayDataFolder replay_data;
    std::string record_data;
    {
        std::string why;
        if (!line->replay.empty()) recorded = frontend::read_recording_header(line->replay, why);
        if (recorded && !recorded->data.empty() && line->data_dir.empty()) {
            const std::filesystem::path snapshot =
                std::filesystem::path(line->replay).parent_path() / recorded->data;
            if (replay_data.create(snapshot, why)) platform::set_data_folder(replay_data.path());
        }
        if (!line->record.empty()) {
            record_data = std::filesystem::path(line->record).filename().string() + ".data";
            app::snapshot_data_folder(platform::data_folder(), line->record + ".data", why);
        }
        if (!why.empty()) {
            std::fprintf(stderr, "borough: %s\n", why.c_str());
            return 2;
        }
    }

    // One running copy owns the data folder it plays from (a replay's copy, once chosen); a second one
    // says so and runs read-only.
    platform::lock_data_folder();

    platform::Engine engine;
    // Systems are destroyed before the engine (declared after it).
    platform::Input input(engine);
    platform::PhysicsWorld physics(engine);
    platform::NavigationWorld navigation(engine);
    platform::AnimationSystem animation(engine);
    // Poses are written from the animators' new states, so this comes after them.
    platform::HumanoidPoseSystem humanoid_poses(engine);
    platform::ServicesSystem services;
    engine.add_system(services);
    platform::UiSystem ui(engine);
    app::register_animator_assets();
    app::register_built_in_scenes(engine);
    const app::SceneFiles scene_files = app::register_scene_files(engine);

    if (line->quality && !traffic::choose_quality_preset(*line->quality)) {
        std::fprintf(stderr, "borough: --quality %d: the presets did not load (see the log)\n",
                     *line->quality);
        return 2;
    }
    const bool scene_given = line->scene_given || recorded;
    const std::string requested = line->scene_given ? line->scene : recorded ? recorded->scene : "";
    std::string scene_error;
    const std::optional<std::string> scene = app::start_scene(engine, scene_files, requested, scene_given,
                                                              app::default_scene(engine), scene_error);
    if (!scene) {
        std::fprintf(stderr, "borough: %s\n", scene_error.c_str());
        return 2;
    }
    if (line->headless && line->frames < 0 && line->replay.empty()) {
        std::fprintf(stderr, "borough: a headless run needs --frames N (or --replay FILE)\n");
        return 2;
    }
    // The window applies it when it opens; a headless run has no window, so it is done here.
    if (line->headless && line->reset_settings)
        frontend::reset_control_settings(frontend::control_settings_path());

    const std::uint32_t seed = line->seed ? *line->seed : recorded ? recorded->seed : app::pick_seed();
    app::RunWallClock clock(engine, seed);
    app::start_seeded_run(seed, clock);
    std::printf("start scene=%s seed=%u\n", scene->c_str(), seed);
    std::fflush(stdout);
    frontend::RecordingHeader header;
    header.seed = seed;
    header.scene = *scene;
    header.data = record_data;
    if (recorded) header = *recorded;
    if (!line->replay.empty() && !recorded) header.screen_width = header.screen_height = 0;  // unknown
    if (line->headless && header.screen_width > 0) {
        // Pointer positions and the controls' layout are those of the recorded screen.
        platform::set_screen_size(header.screen_width, header.screen_height);
        ui.set_touch_controls_scale(header.touch_scale);
    }
    // Read before the scene loads (a city takes a while), checked against its controls after.
    std::optional<platform::InputScript> script;
    if (!line->input_script.empty()) {
        platform::InputScriptLoad loaded = platform::load_input_script(line->input_script);
        if (!loaded) {
            std::fprintf(stderr, "borough: %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.script);
    }
    engine.load_scene_now(*scene);
    if (script) {
        if (const std::string names = script->check_names(engine.scene()); !names.empty()) {
            std::fprintf(stderr, "borough: %s\n", names.c_str());
            return 2;
        }
    }
    app::RunDriver driver(script ? &*script : nullptr, line->dump, line->dump_at);
    int status = 0;
    if (line->headless) {
        app::HeadlessOptions options;
        options.frames = line->frames;
        options.record = line->record;
        options.header = header;
        options.replay = line->replay;
        status = app::run_headless(engine, &ui, driver, options);
    } else {
        status = app::run_window(engine, ui, *line, driver, header);
    }
    // Every write handed to the storage writer reaches the disk before the process ends.
    platform::flush_storage();
    if (!line->dump.empty()) {
        std::string dump_error;
        if (!app::write_state_dump(engine, line->dump, dump_error)) {
            std::fprintf(stderr, "borough: %s\n", dump_error.c_str());
            if (status == 0) status = 1;
        }
    }
    platform::set_wall_clock(nullptr);
    return status;
}
