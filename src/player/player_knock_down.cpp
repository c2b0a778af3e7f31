#include "player/player_knock_down.h"

#include "ai/ragdoll_helper.h"
#include "platform/animation/animator.h"
#include "platform/humanoid/humanoid.h"
#include "player/player_tps_controller.h"

namespace player {
namespace {

// A player without a ragdoll (a test body, a prefab with it switched off) lies through this bool;
// the humanoid pose lies on its back while it is set.
constexpr const char* k_lying_bool = "Death";

bool lies_by_animator(const platform::GameObject& player) {
    const platform::Animator* animator = player.get_component<platform::Animator>();
    return animator && animator->get_bool(k_lying_bool);
}

ai::RagdollHelper* ragdoll_of(const platform::GameObject& player) {
    auto* ragdoll = player.get_component<ai::RagdollHelper>();
    return ragdoll && ragdoll->not_first_time ? ragdoll : nullptr;
}

}  // namespace

bool is_knocked_down(const platform::GameObject& player) {
    if (const ai::RagdollHelper* ragdoll = ragdoll_of(player); ragdoll && ragdoll->ragdolled()) return true;
    const platform::Humanoid* body = player.get_component<platform::Humanoid>();
    return (body && body->is_ragdolled()) || lies_by_animator(player);
}

void knock_down(Player_Tps_Controller& controller) {
    if (is_knocked_down(controller.game_object())) return;
    platform::Animator* animator = controller.m_Animator.get();
    if (animator) {
        // The sticks are ignored while lying, so the last walk must not carry the body on by root motion.
        animator->set_float("Forward", 0.0f);
        animator->set_float("Turn", 0.0f);
    }
    if (ai::RagdollHelper* ragdoll = ragdoll_of(controller.game_object())) {
        ragdoll->set_ragdolled(true);
        return;
    }
    if (animator) animator->set_bool(k_lying_bool, true);
}

void player_retrive(Player_Tps_Controller& controller) {
    if (ai::RagdollHelper* ragdoll = ragdoll_of(controller.game_object())) ragdoll->player_retrive();
    if (!lies_by_animator(controller.game_object())) return;
    if (platform::Animator* animator = controller.m_Animator.get()) animator->set_bool(k_lying_bool, false);
}

}  // namespace player
