/*
 * Chooses by the tag of the animator's object: an `Enemy` has its agent stopped on entry and
 * restarted on exit, while a `Player` has its controller add the bullets on exit. Other tags pass
 * through untouched.
 */
#include "player/reloading_exit_behaviour.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "player/player_tps_controller.h"

namespace {

// An object without an agent is left alone.
void set_agent_speed(platform::GameObject& object, float speed) {
    if (auto* agent = object.get_component<platform::NavMeshAgent>()) agent->speed = speed;
}

}  // namespace

void reloading_Exit_Behaviour::on_state_enter(platform::Animator& animator, int /*layer*/) {
    platform::GameObject& object = animator.game_object();
    if (object.compare_tag("Enemy")) set_agent_speed(object, 0.0f);
}

void reloading_Exit_Behaviour::on_state_exit(platform::Animator& animator, int /*layer*/) {
    platform::GameObject& object = animator.game_object();
    if (object.compare_tag("Player")) {
        if (auto* controller = object.get_component<Player_Tps_Controller>())
            controller->After_reload_bullets_added();
    } else if (object.compare_tag("Enemy")) {
        // Entry does not store the agent's speed, so it resumes at 1 whatever it had before.
        set_agent_speed(object, 1.0f);
    }
}

void register_reloading_exit_behaviour() {
    platform::register_state_behaviour<reloading_Exit_Behaviour>(reloading_Exit_Behaviour::k_name);
}
