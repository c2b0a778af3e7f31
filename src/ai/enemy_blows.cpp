// The hand-to-hand blows that hurt the player (animation events of the four combos), the swing
// sounds, and the get-up.

#include <array>
#include <span>

#include "ai/enemy_subscribe.h"
#include "platform/physics/physics_queries.h"
#include "player/player_tps_controller.h"

namespace ai {

namespace {

constexpr float k_blow_reach = 0.15f;     // m, radius of the sphere tested at the striking point
constexpr std::size_t k_max_struck = 16;  // colliders one blow can meet

// A missing source or an empty clip means silence, so callers need not check either.
void play(platform::AudioSource* source, const platform::AudioClip& clip) {
    if (source && !clip.empty()) source->play_one_shot(clip);
}

}  // namespace

// Tests a small sphere at the hand or foot at the moment the animation event fires, so a blow
// counts only if the player is within reach on that frame. The combo events differ only in the
// limb, sound, reaction state and damage they pass in.
void EnemySubscribe::land_blow(const platform::Transform* point, const platform::AudioClip& impact,
                               std::string_view reaction_state, int damage) {
    if (!point) return;
    std::array<platform::Collider*, k_max_struck> found{};
    const int n =
        platform::overlap_sphere(point->position(), k_blow_reach, std::span<platform::Collider*>(found));
    for (int i = 0; i < n; ++i) {
        const platform::Collider* collider = found[static_cast<std::size_t>(i)];
        // The query is not limited to a layer, so walls, the ground or other characters can be
        // among the results; the tag picks out the player.
        if (!collider || !collider->game_object().compare_tag("Player")) continue;
        play(audio_source.get(), impact);
        // The player through its controller: the root of a seated player's collider is the car.
        if (Player_Tps_Controller* player = Player_Tps_Controller::tps_controller.get()) {
            if (platform::Animator* animator = player->m_Animator.get()) animator->play(reaction_state);
            player->player_health_functionality(damage);
        }
        // One effect is reused for every blow: it is moved to the striking point before it plays,
        // or it would show at the place of the last hit.
        if (platform::ParticleEffect* blood = melee_blood.get()) {
            blood->transform().set_position(point->position());
            blood->play();
        }
    }
}

void EnemySubscribe::LeftPunchHitAnim() {
    land_blow(Left_hand.get(), left_punch_hit_audio, "Hit_Front_Weak", 1);
}

void EnemySubscribe::RightPunchHitAnim() {
    land_blow(Right_hand.get(), right_punch_hit_audio, "Hit_Front_Medium", 1);
}

void EnemySubscribe::MidKickLeftHitAnim() {
    land_blow(Left_foot.get(), left_kick_hit_audio, "Hit_MidLeft_Medium", 2);
}

// Same hand and sound as LeftPunchHitAnim, but with a stronger reaction and 2 damage instead of 1.
void EnemySubscribe::LeftPunchHitRoundAnim() {
    land_blow(Left_hand.get(), left_punch_hit_audio, "Hit_High_Front_Right_Medium", 2);
}

void EnemySubscribe::RightKickMidHitAnim() {
    land_blow(Right_foot.get(), right_kick_hit_audio, "Hit_Mid_Kick_Right_Weak", 1);
}

// The four sound events play the swing itself and test nothing, so they are heard whether or not
// the blow lands.
void EnemySubscribe::Left_Punch_Sound_Effect() {
    play(audio_source.get(), left_punch_idle_audio);
}

void EnemySubscribe::Right_Punch_Sound_Effect() {
    play(audio_source.get(), right_punch_idle_audio);
}

void EnemySubscribe::Left_Kick_Sound_Effect() {
    play(audio_source.get(), left_kick_idle_audio);
}

void EnemySubscribe::Right_Kick_Sound_Effect() {
    play(audio_source.get(), right_kick_idle_audio);
}

// Switches the capsule collider back on, which makes the character solid again.
void EnemySubscribe::GetUp_Event() {
    if (platform::CapsuleCollider* capsule = m_Capsule.get()) capsule->set_enabled(true);
}

}  // namespace ai
