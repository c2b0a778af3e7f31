#include "player/player_animator.h"

#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/log/log.h"
#include "platform/scene_file/asset_folder.h"
#include "player/reloading_exit_behaviour.h"

namespace player {

std::shared_ptr<const platform::AnimatorController> player_animator_controller() {
    // Its reload states carry this behaviour; animators bind it by name when they take the controller,
    // which may be loaded and registered by someone else already.
    register_reloading_exit_behaviour();
    if (auto known = platform::find_animator_controller("player")) return known;
    const std::string path = platform::asset_path("animators/player.json").string();
    platform::AnimatorControllerLoad load = platform::load_animator_controller(path);
    if (!load) {
        platform::log(load.error);
        return nullptr;
    }
    platform::register_animator_controller(load.controller);
    return load.controller;
}

}  // namespace player
