// The moments after a heavy blow: the camera jolts, time slows for one real second, and a finishing
// blow's victim dies at once and is hurled for a second before it falls as a ragdoll.

#include "ai/ai_types.h"
#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "platform/core/time.h"
#include "platform/math/vector.h"
#include "player/player_tps_controller.h"

namespace {
constexpr float k_slow_motion_scale = 0.1f;
constexpr float k_slow_motion_game_seconds = 0.1f;  // one real second at the slow scale
constexpr float k_melee_shake_seconds = 0.1f;
// The finisher's throw: a few metres away from the player, low, and slow enough that no bone of the
// falling body flies off.
constexpr float k_finisher_throw_speed = 4.0f;  // m/s along the ground
constexpr float k_finisher_throw_lift = 3.0f;   // m/s upwards

// Straight away from the striker along the ground, or along its facing when they stand on one spot.
platform::Vec3 finisher_throw(const platform::Transform& striker, const platform::Transform& victim) {
    platform::Vec3 away = victim.position() - striker.position();
    away.y = 0.0f;
    if (platform::length(away) < 1e-3f) away = platform::Vec3(striker.forward().x, 0.0f, striker.forward().z);
    if (platform::length(away) < 1e-3f) away = platform::Vec3(0.0f, 0.0f, 1.0f);
    return platform::normalized(away) * k_finisher_throw_speed +
           platform::Vec3(0.0f, k_finisher_throw_lift, 0.0f);
}
}  // namespace

void Player_Tps_Controller::Heavy_melee_punch_kick() {
    if (camera_shake_effect_action* shaker = shakeit.get())
        shaker->start_routine(shaker->shake_melee(k_melee_shake_seconds));
}

platform::Routine Player_Tps_Controller::slow_mo_effect() {
    if (platform::AudioSource* source = audio_source.get(); source && !Slowmotion_soundeffect.empty())
        source->play_one_shot(Slowmotion_soundeffect);
    ++slow_motions_running_;
    platform::set_time_scale_with_physics_step(k_slow_motion_scale);
    co_await platform::wait_seconds(k_slow_motion_game_seconds);
    // Overlapping slow motions: whichever ends first brings normal time back for all.
    --slow_motions_running_;
    platform::set_time_scale_with_physics_step(1.0f);
}

void Player_Tps_Controller::on_disable() {
    // Switching the player off stops its routines, a slow motion's restore among them; time must
    // not stay slow for the rest of the run.
    if (slow_motions_running_ > 0 && !game_object().active_in_hierarchy()) {
        slow_motions_running_ = 0;
        platform::set_time_scale_with_physics_step(1.0f);
    }
}

platform::Routine Player_Tps_Controller::fighting_force(platform::Ref<platform::Transform> enemy_object) {
    if (platform::Transform* victim = enemy_object.get()) {
        if (auto* brain = victim->game_object().get_component<ai::EnemySubscribe>())
            brain->ai_behaviour_action = ai::AI_Behaviour_Actions::Death;
    }
    fighting_fantasy = true;
    if (platform::Transform* victim = enemy_object.get()) {
        if (auto* health = victim->game_object().get_component<ai::Generic_Health_System>())
            health->health_system_AI_Melee_force_fantacy_Death();
        // The navigation agent holds the animated body to the ground, so the push below cannot move
        // it: the throw is kept for the ragdoll the body becomes when the second is over.
        if (auto* ragdoll = victim->game_object().get_component<ai::RagdollHelper>())
            ragdoll->throw_body(finisher_throw(transform(), *victim));
    }
    co_await platform::wait_seconds(wait);
    fighting_fantasy = false;
    if (platform::Transform* victim = enemy_object.get()) {
        if (auto* ragdoll = victim->game_object().get_component<ai::RagdollHelper>())
            ragdoll->set_ragdolled(true);
    }
}
