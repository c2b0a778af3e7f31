#include "ai/ai_animator.h"

#include <string>

#include "ai/hit_reaction_end_behavior.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/log/log.h"
#include "platform/scene_file/asset_folder.h"

namespace ai {

std::shared_ptr<const platform::AnimatorController> ai_animator_controller() {
    register_hit_reaction_end_behavior();
    if (auto known = platform::find_animator_controller("ai")) return known;
    const std::string path = platform::asset_path("animators/ai.json").string();
    platform::AnimatorControllerLoad load = platform::load_animator_controller(path);
    if (!load) {
        platform::log(load.error);
        return nullptr;
    }
    platform::register_animator_controller(load.controller);
    return load.controller;
}

}  // namespace ai
