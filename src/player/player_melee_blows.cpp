// The blows of the combo clips. Each event tests a small sphere at one striking point against the
// "Enemy" layer and strikes every character caught there: light blows react and hurt, knock-downs
// floor the victim in a moment of slow motion, finishers kill outright and hurl the body.

#include <span>

#include "ai/enemy_subscribe.h"
#include "ai/generic_health_system.h"
#include "ai/ragdoll_helper.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/primitive_colliders.h"
#include "player/player_attack_effects.h"
#include "player/player_tps_controller.h"
#include "traffic/ai_manager.h"

namespace {

enum class BlowKind { light, knock_down, finisher };
enum class Limb { left_hand, right_hand, left_foot, right_foot };

constexpr int k_alarm_radius = 30;  // metres round the victim that hear the fight

}  // namespace

struct Player_Tps_Controller::MeleeBlow {
    Limb limb;
    float radius;          // metres round the striking point
    const char* reaction;  // the victim's animator state
    int damage;
    bool shake;
    BlowKind kind;
    // The reaction plays on, and the turn is given to, the root of the struck collider's hierarchy
    // rather than the collider's own object (they are the same object on every character we build).
    bool on_root;
};

// clang-format off
#define BOROUGH_BLOW(event, limb, radius, reaction, damage, shake, kind, root)                       \
    void Player_Tps_Controller::event() {                                                          \
        static constexpr MeleeBlow blow{Limb::limb, radius, reaction, damage, shake, BlowKind::kind, \
                                        root};                                                     \
        melee_blow(blow);                                                                          \
    }

BOROUGH_BLOW(LeftPunchHitAnim,         left_hand,  0.15f, "Hit_Front_Weak",              10, true,  light,      false)
BOROUGH_BLOW(LeftPunchHitRoundAnim,    left_hand,  0.15f, "Hit_High_Front_Right_Medium", 10, true,  light,      true)
BOROUGH_BLOW(Hit_Rabbit_Punch_Left,    left_hand,  0.15f, "Hit_Hight_Left_Weak",         10, false, light,      true)
BOROUGH_BLOW(RightPunchHitAnim,        right_hand, 0.15f, "Hit_Front_Medium",            10, true,  light,      false)
BOROUGH_BLOW(Right_Punch_Overhand,     right_hand, 0.15f, "Hit_Front_MidFront_Medium",   15, true,  light,      false)
BOROUGH_BLOW(Hit_Rabbit_Punch_Right,   right_hand, 0.15f, "Hit_Hight_Right_Weak",        15, false, light,      false)
BOROUGH_BLOW(LeftKickMidHitAnim,       left_foot,  0.15f, "Hit_MidLeft_Weak",            20, true,  light,      false)
BOROUGH_BLOW(LeftKickMidComboHitAnim,  left_foot,  0.15f, "Hit_MidLeft_Stagger",         20, true,  light,      false)
BOROUGH_BLOW(RightKickUpperHitAnim,    right_foot, 0.15f, "Hit_HighUpper_Weak",          20, true,  light,      false)
BOROUGH_BLOW(RightKickMidHitAnim,      right_foot, 0.15f, "Hit_Mid_Kick_Right_Weak",     20, true,  light,      false)
BOROUGH_BLOW(RightKickDownHitAnim,     right_foot, 0.15f, "Down_Back_KO",                20, true,  knock_down, false)
BOROUGH_BLOW(RightKickLowRoundHitAnim, right_foot, 0.2f,  "Low_KO_Right",                20, true,  knock_down, false)
BOROUGH_BLOW(Mid_kickRound_left,       left_foot,  0.15f, "Back_Force_KO",               20, true,  finisher,   false)
BOROUGH_BLOW(Superpunch_Right,         right_hand, 0.15f, "Back_Force_KO",               20, true,  finisher,   false)
BOROUGH_BLOW(Hit_Right_Kick_Uppercut,  right_foot, 0.2f,  "UpperKO_Flip",                20, true,  finisher,   false)
// clang-format on
#undef BOROUGH_BLOW

void Player_Tps_Controller::melee_blow(const MeleeBlow& blow) {
    platform::Transform* point = nullptr;
    switch (blow.limb) {
        case Limb::left_hand:
            point = Left_hand.get();
            break;
        case Limb::right_hand:
            point = Right_hand.get();
            break;
        case Limb::left_foot:
            point = Left_foot.get();
            break;
        case Limb::right_foot:
            point = Right_foot.get();
            break;
    }
    const int enemy_layer = platform::engine().layers().index("Enemy");
    if (!point || enemy_layer < 0) return;
    const platform::Vec3 at = point->position();
    const int found = platform::overlap_sphere(at, blow.radius, hit_front_hurt_boxes,
                                               platform::LayerMask{1} << enemy_layer);
    for (platform::Collider* c : std::span(hit_front_hurt_boxes.data(), static_cast<std::size_t>(found)))
        strike(*c, blow, at);
}

void Player_Tps_Controller::strike(platform::Collider& struck, const MeleeBlow& blow, platform::Vec3 point) {
    platform::GameObject& own = struck.game_object();
    platform::GameObject& victim = blow.on_root ? struck.transform().root().game_object() : own;
    ai::Generic_Health_System* health = own.get_component<ai::Generic_Health_System>();
    ai::EnemySubscribe* brain = own.get_component<ai::EnemySubscribe>();
    // A police car body lies on the Enemy layer too; only characters are struck.
    if (!health && !brain) return;
    platform::Animator* animator = victim.get_component<platform::Animator>();
    platform::CapsuleCollider* capsule = own.get_component<platform::CapsuleCollider>();

    switch (blow.limb) {
        case Limb::left_hand:
            player::play_once(audio_source, left_punch_hit_audio);
            break;
        case Limb::right_hand:
            player::play_once(audio_source, right_punch_hit_audio);
            break;
        case Limb::left_foot:
            player::play_once(audio_source, left_kick_hit_audio);
            break;
        case Limb::right_foot:
            player::play_once(audio_source, right_kick_hit_audio);
            break;
    }
    if (blow.kind == BlowKind::light) {
        if (animator) animator->play(blow.reaction);
    } else {
        if (blow.kind == BlowKind::finisher) {
            cache_rigidbody_enemy = own.get_component<platform::RigidBody>();
            cache_ragdoll_helper_check_body_collision = own.get_component<ai::RagdollHelper>();
        }
        // Back when the victim's get-up clip says it stands again.
        if (capsule) capsule->set_enabled(false);
    }
    victim.transform().look_at(transform().position());
    if (blow.shake) Heavy_melee_punch_kick();
    camera_instant_default();
    if (platform::ParticleEffect* blood = melee_blood.get()) {
        blood->transform().set_position(point);
        blood->play();
    }
    // On a kill this plays the knock-out fall over any reaction.
    if (health) health->health_system_AI_Melee_Death(blow.damage);

    if (blow.kind != BlowKind::light) {
        if (health && health->health > 0 && animator) animator->play(blow.reaction);
        start_routine("slow_mo_effect");
        if (blow.kind == BlowKind::knock_down && health && animator)
            animator->set_int("Health", health->health);
    }
    if (brain) brain->which_action_behaviour_should_perform_next(&game_object(), k_alarm_radius);
    if (blow.kind == BlowKind::finisher) start_routine(fighting_force(&victim.transform()));
    if (blow.kind != BlowKind::light) player::raise_wanted_level();
}
