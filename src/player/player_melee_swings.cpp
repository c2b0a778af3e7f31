// Swing events of the combo clips: between blows the player lunges at a locked character that is out
// of reach, and the swing whooshes.

#include "platform/core/time.h"
#include "platform/math/vector.h"
#include "player/player_tps_controller.h"

namespace {
constexpr float k_reach = 1.1f;         // metres: closer than this the player stays put
constexpr float k_lunge_speed = 50.0f;  // metres per second of the step towards the lock
}  // namespace

void Player_Tps_Controller::melee_swing(const platform::AudioClip& swing) {
    if (platform::Transform* locked = nearest_enemy_target_melee.get()) {
        const platform::Vec3 here = transform().position();
        const platform::Vec3 there = locked->position();
        if (platform::distance(here, there) > k_reach) {
            // The victim stands still for the blow; the player closes the gap in one step.
            if (auto* walker = locked->game_object().get_component<platform::NavMeshAgent>())
                walker->speed = 0.0f;
            transform().set_position(
                platform::move_towards(here, there, k_lunge_speed * platform::delta_time()));
            // A step, not a run at 50 m/s: the body it ends beside is not struck by it.
            if (platform::RigidBody* body = rb.get()) body->mark_next_move_as_jump();
        }
    }
    if (platform::AudioSource* source = audio_source.get(); source && !swing.empty())
        source->play_one_shot(swing);
}

void Player_Tps_Controller::Left_Punch_Sound_Effect() {
    melee_swing(left_punch_idle_audio);
}

void Player_Tps_Controller::Right_Punch_Sound_Effect() {
    melee_swing(right_punch_idle_audio);
}

void Player_Tps_Controller::Left_Kick_Sound_Effect() {
    melee_swing(left_kick_idle_audio);
}

void Player_Tps_Controller::Right_Kick_Sound_Effect() {
    melee_swing(right_kick_idle_audio);
}
