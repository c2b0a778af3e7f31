#pragma once
// An AI character's brain and locomotion: every person in the city but the player carries one.
//
// Sections of the class (and the files that hold them):
//   enemy_subscribe.cpp      construction, creation, start-up (role and gun draws), switch-on, the
//                            operations other subsystems call, the scene hooks
//   enemy_brain_tick.cpp     the after-update tick (pause, wander, chase and close combat, flee,
//                            despawn), the waypoint step and the alarm
//   enemy_locomotion.cpp     Move: turn, forward amount, ground probe, airborne gravity, capsule,
//                            animator parameters, root motion; facing and footstep hooks
//   enemy_gunfire.cpp        the shooting decision, the shot, the reload cycle, the muzzle effects
//   enemy_blows.cpp          the hand-to-hand blows that hurt the player, swing sounds, the get-up
//
// Characters are pooled: the population manager places one on a path node (`path_ref`, `currentnode`)
// and switches it on; the character switches its own object off far from the camera.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_types.h"
#include "ai/shooting_ai.h"
#include "ai/third_person_ch_ai.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_input.h"
#include "platform/physics/cast_query.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"
#include "traffic/path_maker.h"

namespace ai {

class Generic_Health_System;

// Neighbours one alarm can reach; a crowd denser than this within the radius hears it only in part.
inline constexpr std::size_t k_max_alarm_neighbours = 64;

class EnemySubscribe : public platform::Behaviour {
    BOROUGH_COMPONENT(EnemySubscribe)
public:
    // --- class-wide
    static inline platform::Ref<EnemySubscribe> subscribe_enemy;  // first character created
    // Camera distance (m) beyond which characters go back to the pool; the population manager copies
    // its pedestrian scan radius here at start.
    static inline std::int32_t radius_to_destroy_human = 80;
    static inline platform::Vec3 rotation_random_shoot{0.0f};  // latest shot's spread
    static inline platform::Ref<platform::Transform>
        get_target_for_bullets_to_go_towards;  // latest shooter's target

    // --- set in the scene
    ThirdPersonChAI TP_character_ai;
    std::vector<ShootingAI> ai_shooting;
    bool mission_enemy = false;
    AI_Types types_of_ai = AI_Types::Civilian_AI;
    std::int32_t how_much_it_can_pay = 0;
    platform::AudioClip fight_sound_1, fight_sound_2, fight_sound_3;
    platform::AudioClip run_sound_1, run_sound_2, run_sound_3;
    platform::NavAreaMask GroundLayer = platform::k_all_nav_areas;  // mesh areas flee points may lie in
    platform::LayerMask Enemy_Layer = 0;                            // physics layers of neighbours
    platform::Ref<platform::Transform> path_ref;                    // written by the population manager
    std::int32_t currentnode = 0;                                   // written by it, then advanced here
    platform::AudioClip walksound_1, walksound_2;
    // Gunfire and blows.
    float distance_to_shoot = 25.0f;  // path distance (m) within which an armed character shoots
    platform::LayerMask shoot_layer = 0;
    platform::Ref<platform::GameObject> blood_impact;
    platform::Ref<platform::GameObject> car_blood_impact;
    platform::AudioClip blood_impact_sound;
    platform::AudioClip nearby_soundeffect;
    platform::Ref<platform::Transform> Left_hand, Right_hand, Left_foot, Right_foot;
    platform::AudioClip left_punch_hit_audio, right_punch_hit_audio, left_kick_hit_audio,
        right_kick_hit_audio;
    platform::AudioClip left_punch_idle_audio, right_punch_idle_audio, left_kick_idle_audio,
        right_kick_idle_audio;
    platform::Ref<platform::ParticleEffect> melee_blood;

    // --- run-time
    AI_Behaviour_Actions ai_behaviour_action = AI_Behaviour_Actions::Wander;
    AI_Behaviour_Wander ai_behaviour_wandering = AI_Behaviour_Wander::Wandering_forward;
    platform::Ref<traffic::Path_maker> path;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::AudioSource> audio_source;
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<platform::RigidBody> m_Rigidbody;
    platform::Ref<platform::CapsuleCollider> m_Capsule;
    platform::Ref<Generic_Health_System> health_script;
    platform::Ref<platform::Camera> cam;
    platform::Ref<platform::Transform> target;         // walked to, chased or fought; none when idle
    platform::Ref<platform::Transform> target_player;  // the object tagged "Player"
    platform::Vec3 target_pos{0.0f};                   // flee point; zero = none chosen yet
    bool run_away = false;
    bool can_fight = false;
    bool can_shoot_short_guns = false;
    bool can_shoot_big_guns = false;
    std::vector<ShootingAI> small_guns_for_random_selection;
    std::vector<ShootingAI> Big_guns_for_random_selection;
    std::int32_t decide_gun_ai = 0;
    platform::Ref<platform::GameObject> Gun_to_be_active_while_shooting_AI;
    std::string which_gun_animation_will_run;  // the chosen gun model's name = its animator bool
    std::int32_t selected_local_bullets = 0;
    std::int32_t selected_local_bullets_remain_default = 0;
    std::int32_t selected_max_reload = 0;
    std::int32_t selected_gun_damage = 0;
    platform::AudioClip selected_gun_shoot_sound;
    platform::AudioClip selected_reload_sound;
    platform::Ref<platform::GameObject> selected_gun_muzzleeffect;
    platform::Ref<platform::GameObject> selected_gun_muzzle_effect_place;
    float default_stoppingdistance = 0.0f;  // shooting stand-off, a whole number 4..9
    bool once_active = false;               // the gun model is shown for this chase
    bool go_near_to_target = false;         // close-combat approach done, the combo timer runs
    float time_to_melee_attack = 0.0f;      // seconds until the current combo starts
    float min_time_to_melee_attack = 1.0f;
    float max_time_to_melee_attack = 4.0f;
    float rand = 0.0f;  // last combo number drawn, 0..3
    std::string melee_combos_name = "Melee_Combo1";
    std::string first_melee_combo_name = "Melee_Combo1";
    std::string second_melee_combo_name = "Melee_Combo2";
    std::string third_melee_combo_name = "Melee_Combo3";
    std::string fourth_melee_combo_name = "Melee_Combo4";
    float collider_of_enemy_when_fight_radius = 0.0f;  // the capsule's authored radius
    platform::Vec3 lookPos{0.0f};
    platform::Quat rotation = platform::k_identity;
    std::array<platform::Ref<platform::Collider>, k_max_alarm_neighbours> surrounding_ai{};
    std::int32_t surrounding_ai_count = 0;  // entries of surrounding_ai from the last scan
    std::string must_have_enemy = "Enemy";
    bool just_one_time = false;  // the neighbour scan ran since the last switch-on
    bool start_method_has_passed = false;
    bool pause_once = false;  // frozen by the soft pause
    platform::Vec3 distance_between_two_objects{0.0f};
    float distance_measure = 0.0f;
    float sqr_root_distance = 0.0f;
    platform::Vec3 distance_between_camera_human{0.0f};
    float distance_measure_cam_human = 0.0f;
    float sqr_root_distance_cam_human = 0.0f;
    // Gunfire run-time.
    platform::Ref<platform::Transform> enemy_spine;  // origin of every shot
    bool reload_once = false;
    bool ai_shoot_eventcall_once = false;
    // This character's per-shot copies (muzzle effects, car impacts), switched off when their time is
    // up and used again. Not declared: a copy of the character starts with empty lists.
    std::vector<platform::Ref<platform::GameObject>> muzzle_effects_spawned;
    std::vector<platform::Ref<platform::GameObject>> car_impacts_spawned;
    // Locomotion run-time.
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0.0f;
    float m_TurnAmount = 0.0f;  // radians
    float m_ForwardAmount = 0.0f;
    platform::Vec3 m_GroundNormal = platform::k_up;
    float m_CapsuleHeight = 0.0f;
    platform::Vec3 m_CapsuleCenter{0.0f};
    bool m_Crouching = false;
    static constexpr float k_Half = 0.5f;

    // --- lifecycle
    void awake() override;
    void start() override;
    void on_enable() override;
    void late_update() override;  // the brain tick
    void on_animator_move() override;
    bool handles_animator_move() const override { return true; }

    // --- operations other subsystems call
    // The alarm after an attack on this character. `fighter` may be absent; it then means the player.
    void which_action_behaviour_should_perform_next(platform::GameObject* fighter, int surrounding_radius);
    void define_statically_target(platform::GameObject* Target);
    void Change_behaviour_AI_from_shooting_Imediate();
    void FindClosestTarget(const std::string& tag);
    // A random point within `distance` of `origin` moved onto the mesh (areas of `layermask`); the zero
    // vector when the mesh has no point that near.
    platform::Vec3 RandomNavSphere(platform::Vec3 origin, float distance, platform::NavAreaMask layermask);
    void Random_sound_picker_run();
    void Random_sound_picker_action();
    void Check_Waypoint_Distance_AI_character();
    // The gun pick from `list` (skipped when empty), after reseeding with the clock's milliseconds.
    void pick_gun(const std::vector<ShootingAI>& list);
    void bullets_spawn_again_when_finished_and_respawn_enemy();
    void Shooting_AI_overall();
    void Refill_Bullets();

    // --- gunfire and blows (animation events)
    void Shoot_Event();
    // The muzzle effect (a copy of `muzzleEffect`, child of the place) and a pooled flash there.
    void Shoot(platform::GameObject* muzzleEffect, platform::GameObject* muzzleEffectPlace);
    void Sound_Method(const platform::AudioClip& fire);
    void ReloadSound();
    void LeftPunchHitAnim();
    void RightPunchHitAnim();
    void MidKickLeftHitAnim();
    void LeftPunchHitRoundAnim();
    void RightKickMidHitAnim();
    void Left_Punch_Sound_Effect();
    void Right_Punch_Sound_Effect();
    void Left_Kick_Sound_Effect();
    void Right_Kick_Sound_Effect();
    void GetUp_Event();

    // --- scene hooks (animation events and messages)
    void pickable_disbale_message_call();
    void driver_sit_in_car_functionality();
    void Scaling_Stopping_distance(int stop_dis);
    void out_of_car() {}
    void target_rotation_axis();
    void walksound();
    void walksound2();
    void walksound_withgun() {}
    void walksound_withgun2() {}

    // --- locomotion
    void Move(platform::Vec3 move, bool crouch, bool jump);
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    void UpdateAnimator(platform::Vec3 move);

    // The transform a fight goes for: `target`, else the player (a fight always has someone to face).
    platform::Transform* fight_target() const;
    // Back to the pool: no target, object off.
    void switch_off();

    static void declare(auto& t);

private:
    void draw_role();
    void sit_in_car_setup();
    void choose_next_combo();
    void tick_pause_resume();
    void tick_wander();
    bool tick_fight();  // false when the character switched itself off
    void tick_flee();
    float camera_distance(const platform::Camera* camera);
    bool headroom_blocked();  // the upward sphere cast, once per Move
    // The headroom cast from where the body stands; false without a body and capsule.
    bool prepare_headroom_cast(platform::CastQuery& query) const;
    // The body whose shape the capsule is part of, or null.
    const platform::RigidBody* capsule_body() const;
    void set_capsule_radius(float radius);
    // Gunfire helpers (enemy_gunfire.cpp).
    void shooting_pose_off();
    bool line_of_fire(const platform::Transform& foe, platform::Vec3 spread, platform::RaycastHit& hit);
    void show_player_blood(platform::Vec3 point);
    // One blow (enemy_blows.cpp): every "Player" collider within reach of `point` is struck.
    void land_blow(const platform::Transform* point, const platform::AudioClip& impact,
                   std::string_view reaction_state, int damage);

    platform::CastMemo cast_memo_;  // the resting colliders round the ground and headroom casts
    bool headroom_checked_ = false;
    bool headroom_blocked_ = false;
};

}  // namespace ai

#include "ai/enemy_subscribe_fields.h"
