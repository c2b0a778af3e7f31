#include "player/player_animator.h"

#include "platform/animation/controller_registry.h"
#include "platform/scene_file/asset_folder.h"
#include "player/reloading_exit_behaviour.h"

namespace player {

std::shared_ptr<const platform::AnimatorController> player_animator_controller() {
    // Its reload states carry this behaviour; animators bind it by name when they take the controller,
    // which may be loaded and registered by someone else already.
    register_reloading_exit_behaviour();
    return platform::find_or_load_animator_controller("player",
                                                      platform::asset_path("animators/player.json").string());
}

}  // namespace player
