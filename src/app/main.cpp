// borough: the game. Starts in the first scene with a window, or runs headless for tests and tools.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "app/headless_run.h"
#include "app/ui_demo_scene.h"
#include "app/window_run.h"
#include "arcade_car/arcade_scene.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/humanoid/humanoid_pose_system.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/services/services.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/ui_system.h"
#include "save/save_command.h"

namespace app {

// The game's first scene ("Menu") once the game registers it, else the first scene that is not one of
// the built-in demos, else "core_demo".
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

    platform::Engine engine;
    // Systems are destroyed before the engine (declared after it).
    platform::PhysicsWorld physics(engine);
    platform::NavigationWorld navigation(engine);
    platform::AnimationSystem animation(engine);
    // Poses are written from the animators' new states, so this comes after them.
    platform::HumanoidPoseSystem humanoid_poses(engine);
    platform::ServicesSystem services;
    engine.add_system(services);
    platform::UiSystem ui(engine);
    app::register_demo_scene(engine);
    app::register_ui_demo_scene(engine);
    arcade_car::register_arcade_scene(engine);
    const std::string scene = line->scene.empty() ? app::default_scene(engine) : line->scene;
    if (!engine.has_scene(scene)) {
        std::fprintf(stderr, "borough: no scene named '%s'; scenes:", scene.c_str());
        for (const std::string& name : engine.scene_names())
            std::fprintf(stderr, " %s", name.c_str());
        std::fputc('\n', stderr);
        return 2;
    }
    if (!line->headless) {
        engine.load_scene_now(scene);
        return app::run_window(engine, ui, *line);
    }
    if (line->frames < 0) {
        std::fprintf(stderr, "borough: a headless run needs --frames N\n");
        return 2;
    }
    engine.load_scene_now(scene);
    return app::run_headless(engine, line->frames);
}
