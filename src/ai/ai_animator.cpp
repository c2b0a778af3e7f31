/*
 * Looks the characters' controller up by its key and repeats the hit-reaction registration on
 * every call, so that registration has to tolerate being run again.
 */
#include "ai/ai_animator.h"

#include "ai/hit_reaction_end_behavior.h"
#include "platform/animation/controller_registry.h"
#include "platform/scene_file/asset_folder.h"

namespace ai {

std::shared_ptr<const platform::AnimatorController> ai_animator_controller() {
    register_hit_reaction_end_behavior();
    return platform::find_or_load_animator_controller("ai",
                                                      platform::asset_path("animators/ai.json").string());
}

}  // namespace ai
