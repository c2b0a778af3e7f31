#include "player/player_knock_down.h"

#include "platform/animation/animator.h"
#include "platform/humanoid/humanoid.h"
#include "player/player_tps_controller.h"

namespace player {
namespace {

constexpr const char* k_lying_bool = "Death";

bool lies_by_animator(const platform::GameObject& player) {
    const platform::Animator* animator = player.get_component<platform::Animator>();
    return animator && animator->get_bool(k_lying_bool);
}

}  // namespace

bool is_knocked_down(const platform::GameObject& player) {
    const platform::Humanoid* body = player.get_component<platform::Humanoid>();
    return (body && body->is_ragdolled()) || lies_by_animator(player);
}

void knock_down(Player_Tps_Controller& controller) {
    if (is_knocked_down(controller.game_object())) return;
    platform::Animator* animator = controller.m_Animator.get();
    if (!animator) return;
    animator->set_bool(k_lying_bool, true);
    // The sticks are ignored while lying, so the last walk must not carry the body on by root motion.
    animator->set_float("Forward", 0.0f);
    animator->set_float("Turn", 0.0f);
}

void player_retrive(Player_Tps_Controller& controller) {
    if (!lies_by_animator(controller.game_object())) return;
    if (platform::Animator* animator = controller.m_Animator.get()) animator->set_bool(k_lying_bool, false);
}

}  // namespace player
