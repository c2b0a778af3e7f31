#pragma once
// The player's hub: the class-wide state every subsystem reads (its own header), the selected weapon, the
// health and stamina, the effect pools, and the per-frame loop (after all per-frame updates) that turns the
// two touch sticks into aiming, melee, running and camera zoom.
//
// Files: player_tps_controller.cpp (creation, start-up, the loop), player_camera_operations.cpp,
// player_stamina.cpp, player_health.cpp, player_revival.cpp, player_money.cpp, player_weapon_files.cpp,
// player_gun_pose.cpp, player_melee_*.cpp, player_car_entry.cpp, player_car_steps.cpp,
// player_jet_pack.cpp, player_trigger_volumes.cpp, player_blast_recovery.cpp, player_sounds.cpp; the
// declarations in player_tps_controller_fields.h.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/ragdoll_helper.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/humanoid/humanoid.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/camera_shake_effect_action.h"
#include "player/clothes_store_system.h"
#include "player/cross_hair.h"
#include "player/free_look_cam.h"
#include "player/guns.h"
#include "player/melee_combos_selection.h"
#include "player/player_class_wide_state.h"
#include "player/third_person_character.h"
#include "save/save_records.h"
#include "traffic/main_car_ai_script.h"

// The class-wide flags and references come from PlayerClassWideState.
class Player_Tps_Controller : public platform::Behaviour, public PlayerClassWideState {
    BOROUGH_COMPONENT(Player_Tps_Controller)
public:
    // --- camera and aim
    platform::Ref<platform::Camera> main_cam;  // its field of view is zoomed
    platform::Ref<platform::Camera> cam;       // origin of the shot ray
    platform::Ref<platform::GameObject> camera_pivot;
    platform::Ref<FreeLookCam> free_look_cam_script;
    float camera_smooth_follow_when_not_shooting = 0.0f;
    std::int32_t zoom = 72;              // degrees while running
    std::int32_t zoom_smooth = 5;        // field-of-view interpolation rate, per second
    std::int32_t default_zoom_cam = 65;  // degrees
    platform::Vec3 first_pos{0.0f};      // the pivot's rest position (local)
    platform::Vec3 pos_rand{0.0f};
    platform::Vec3 offset{0.0f};  // degrees: the selected gun's spine correction
    platform::Ref<platform::Transform> crosshair;
    platform::Ref<CrossHair> cross_hair_script_ref;
    platform::Ref<platform::Animator> crosshair_ui_anim;
    platform::Ref<platform::Transform> spine;
    platform::Ref<camera_shake_effect_action> shakeit;

    // --- body and components
    platform::Ref<platform::Animator> m_Animator;
    platform::Ref<platform::RigidBody> rb;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::NavMeshObstacle> obstacle_player;
    platform::Ref<ThirdPersonCharacter> tp_character;
    platform::Ref<ai::RagdollHelper> ragdoll_script_functionality;
    platform::Ref<platform::GameObject> player_from_tag;
    platform::Vec3 player_default_home_pos{0.0f};

    // --- input and mode state
    bool action_joystick_pressed = true;  // true at first, so the first frame runs one clean-up
    bool gun_active_check = false;
    bool melee_attack = false;
    bool pause_once = false;
    bool Drive = false;  // in the car sequence, from the drive button until fully out again
    float wait = 1.0f;   // seconds of the finishing blow's pause

    // --- selected weapon
    std::string gun_name_selected;  // empty: bare hands
    platform::Ref<platform::GameObject> Gun_Selected;
    platform::AudioClip fire_sound_selected;
    platform::AudioClip reload_sound_selected;
    platform::Ref<platform::GameObject> muzzle_effect_selected;
    platform::Ref<platform::GameObject> muzzle_effect_place_selected;
    std::int32_t damage_selected = 0;
    std::int32_t range_selected = 0;
    std::int32_t total_bullets_selected = 0;
    std::int32_t clip_size_selected = 0;
    std::int32_t gun_prize_selected = 0;
    bool equipped_selected = false;
    std::int32_t offset_X_selected = 0;
    std::int32_t offset_y_selected = 0;
    std::int32_t offset_Z_selected = 0;
    std::int32_t bullets_in_clip = 0;
    bool loaded = false;  // the last weapon-file load succeeded
    std::vector<Guns> guns;
    platform::LayerMask layer_to_shoot = 0;
    platform::Ref<platform::GameObject> bullets_counter_object;
    platform::Ref<platform::Text> bullets_in_clip_remain;
    platform::Ref<platform::Text> total_bullets;
    std::string must_have_enemy = "Enemy";

    // --- effect pools (filled at start-up, templates inactive)
    platform::Ref<platform::GameObject> blood_impact;
    std::int32_t blood_impact_amount_for_pooling = 0;
    platform::Ref<platform::GameObject> parent_object_in_which_blood_impact_spawned;
    platform::Ref<platform::GameObject> Muzzle_Flashes1;
    std::int32_t muzzle_flas_amount_for_pooling = 0;
    platform::Ref<platform::GameObject> parent_defined_for_taking_muzzle_flashes;
    std::vector<platform::Ref<platform::GameObject>> all_blood_impacts_spawned;
    std::vector<platform::Ref<platform::GameObject>> all_muzzle_flash_spawned;
    platform::Ref<platform::GameObject> car_collide_particle;  // a spark per car hit; removes itself
    std::vector<platform::Ref<platform::GameObject>> car_sparks_spawned;  // its reused copies
    platform::AudioClip blood_impact_sound;
    platform::AudioClip car_collide_sound;

    // --- vehicle and flight
    platform::Ref<traffic::main_car_ai_script> car_ai_get_components;     // the car entered, driven or left
    platform::Ref<platform::GameObject> object_that_hit;                  // the last car entry volume entered
    platform::Ref<platform::NavMeshObstacle> object_hit_obstacle_car_ai;  // on while walking to the car
    platform::Ref<platform::GameObject> sit_place;                        // the car's seat
    platform::Ref<platform::GameObject> driver;         // the car's own driver; may be absent or off
    platform::Ref<platform::GameObject> car_door;       // swings about its local vertical axis
    platform::Ref<platform::Transform> target;          // the door point: where the player enters and leaves
    bool go_towards_car_door = false;                   // walking to the door point
    bool car_door_open_smoothness = false;              // door opening, sliding into the seat
    bool car_door_close_smoothness = false;             // door closing behind the seated player
    bool get_out_of_car = false;                        // door opening, sliding out
    bool close_door_outing_car = false;                 // door closing behind the player on foot
    platform::Ref<platform::GameObject> car_drive_btn;  // shown inside a car's entry volume
    platform::Ref<platform::GameObject> car_exit_btn;
    platform::Ref<platform::GameObject> drive_car_ui;       // the driving controls
    platform::Ref<platform::GameObject> player_control_ui;  // the on-foot controls
    platform::Ref<platform::GameObject> near_bullet_sound;  // the near-miss volume round the player
    platform::Ref<platform::GameObject> jet_pack;
    platform::Ref<platform::GameObject> flyon_btn;
    platform::Ref<platform::GameObject> flyoff_btn;
    platform::Ref<platform::GameObject> fly_particle_lefthand;
    platform::Ref<platform::GameObject> fly_particle_righthand;
    platform::Ref<platform::GameObject> fly_particle_leftfoot;
    platform::Ref<platform::GameObject> fly_particle_rightfoot;
    platform::Ref<platform::AudioSource> car_door_audio_source;
    platform::AudioClip car_door_open_sound;
    platform::AudioClip car_door_close_sound;

    // --- health, stamina and money
    float player_health = 100.0f;
    float player_stamina = 100.0f;
    std::int32_t default_saved_health = 0;
    std::int32_t default_saved_stamina = 0;
    platform::Ref<platform::Image> player_health_bar;
    platform::Ref<platform::Image> player_stamina_bar;
    platform::Ref<platform::Text> total_health_text_show;
    platform::Ref<platform::Text> total_stamina_text_show;
    platform::Ref<platform::GameObject> Health_Reward_Panel;
    platform::Ref<platform::GameObject> Stamina_Reward_Panel;
    platform::Ref<platform::GameObject> lose_panel;
    platform::Ref<platform::Button> retrieve_money_btn;      // the lose panel's revival for money
    platform::Ref<platform::Text> Retrieve_money_deduction;  // its price
    // The floating notes of money gained; each object carries a text.
    std::vector<platform::Ref<platform::GameObject>> money_informer_text;
    std::int32_t how_much_person_can_pay = 0;  // the pay of the character that died last
    std::int32_t getting_score = 0;
    platform::Ref<platform::Text> total_score_market;
    platform::Ref<platform::Text> total_score_gameplay;

    // --- market (read at start-up)
    std::vector<std::string> clothes_texture;  // texture names
    std::vector<clothes_store_system> clothes_system;
    platform::Ref<platform::MeshRenderer> Player_render;
    std::int32_t player_health_increment_storething = 0;
    std::int32_t buy_price_health_storething = 0;
    platform::Ref<platform::Text> show_price_btn_health_text;
    std::int32_t player_stamina_increment_storething = 0;
    std::int32_t buy_price_stamina_storething = 0;
    platform::Ref<platform::Text> show_price_btn_stamina_text;
    std::int32_t price_combo_2 = 0;
    std::int32_t price_combo_3 = 0;
    platform::Ref<platform::GameObject> buy_combo2_btn;
    platform::Ref<platform::GameObject> Equipped_combo2_btn;
    platform::Ref<platform::GameObject> buy_combo3_btn;
    platform::Ref<platform::GameObject> Equipped_combo3_btn;

    // --- melee
    Melee_Combos_Selection melee_combo_selected = Melee_Combos_Selection::melee_combo1;
    float distance_near_enemy_melee = platform::k_infinity;  // squared metres, best lock since the press
    bool fighting_fantasy = false;
    platform::Ref<platform::RigidBody> cache_rigidbody_enemy;
    platform::Ref<ai::RagdollHelper> cache_ragdoll_helper_check_body_collision;
    platform::Vec3 lookPos{0.0f};
    platform::Quat rotation = platform::k_identity;
    // Striking points; each blow tests a small sphere round one of them.
    platform::Ref<platform::Transform> Left_hand, Right_hand, Left_foot, Right_foot;
    platform::AudioClip left_punch_idle_audio, right_punch_idle_audio, left_kick_idle_audio,
        right_kick_idle_audio;  // swings
    platform::AudioClip left_punch_hit_audio, right_punch_hit_audio, left_kick_hit_audio,
        right_kick_hit_audio;  // impacts
    platform::AudioClip Slowmotion_soundeffect;
    platform::Ref<platform::ParticleEffect> melee_blood;  // moved to the striking point on every impact
    platform::Ref<platform::GameObject> kick_btn;         // shown while the player stands at a car body
    platform::Ref<platform::Transform> trigger_object_hitting_car;
    platform::Ref<platform::RigidBody> cache_rigidbody_trigger_kick_car_object;

    // --- tutorial guides
    platform::Ref<platform::GameObject> move_joystick_guide;
    platform::Ref<platform::GameObject> run_joystick_guide;
    platform::Ref<platform::GameObject> overview_joystick_guide;
    platform::Ref<platform::GameObject> fly_btn_guide;
    platform::Ref<platform::GameObject> buy_gun_guidence_btn;
    platform::Ref<platform::GameObject> exit_market_guidence;
    platform::Ref<platform::GameObject> instant_pistol_selection_guidence;
    platform::Ref<platform::GameObject> instant_selection_guidence;

    // --- audio
    platform::Ref<platform::AudioSource> audio_source;
    platform::Ref<platform::AudioSource> audio_source2;
    platform::AudioClip walk_sound;
    platform::AudioClip walk_sound2;
    platform::AudioClip jump_start_sound;
    platform::AudioClip pickup_sound_effect;
    platform::AudioClip button_sound_1;
    platform::AudioClip button_sound_2;
    platform::AudioClip button_sound_3;

    static void declare(auto& t);

    void awake() override;
    void start() override;
    void late_update() override;
    void on_disable() override;

    // --- camera and aim (player_camera_operations.cpp)
    void camera_zoom();
    void camera_far();
    void camera_zoom_default();
    void camera_instant_default();
    void lock_rotation();
    void default_player_rot_pos();
    void character_components(bool active);

    // --- health and the health offer (player_health.cpp)
    // Every attacker's way in; returns the health left (not clamped: it may go below 0).
    float player_health_functionality(int damage);
    void no_health();
    void Continue_Health_Reward();
    void Cross_Health_Reward();

    // --- revival from the lose panel (player_revival.cpp)
    void Retrieve_With_Rewarded_video();
    void Retrieve_with_money();
    void test_reward();
    void retrieve_ragdoll();
    void Restart();

    // --- blown out of an exploding car (player_blast_recovery.cpp)
    // Called by the car's explosion on the player seated in it: drops the player out of the car at once.
    void player_things_recover_after_blast();

    // --- stamina and the stamina offer (player_stamina.cpp)
    float player_stamina_functionality(float amount_of_energy);
    float player_stamina_getback(float amount_of_energy);
    void no_stamina();
    void Continue_stamina_Reward();
    // The stamina panel's cross: play on with two sevenths of the maximum.
    void Cross_stamina_reward();

    // --- money, the menu and rate-us (player_money.cpp)
    // The advert callback slot; the game grants its own rewards, so it does nothing.
    void CompleteMethod(bool completed, const std::string& advertiser);
    void show_score_or_money();
    platform::Routine money_informer_iterator();
    void menu();
    void wait_menu();
    void RateUs();

    // --- weapon files (player_weapon_files.cpp)
    void Save_ALL(const std::string& filename, std::int32_t gun_prize, std::int32_t total_bullets_value,
                  std::int32_t clip_size, std::int32_t damage, std::int32_t gun_range, bool equipped);
    void Load(const std::string& filename);

    // --- gunplay: pick-ups (player_weapon_pickup.cpp), firing (player_gunfire.cpp), the effect
    // pools (player_effect_pools.cpp), reloading and drawing (player_reload.cpp)
    void on_trigger_enter(platform::Collider& other) override;
    // Armed pose of the selected weapon, every frame the action stick is held with it; then fire
    // (the clip's Shoot_Event does) or reload.
    void selected_gun_animation(const std::string& gun, bool trigger);
    void Shoot_Event();
    void Shoot_Now_Ray();
    void Shoot_Now_Ray_AI();
    // A pooled flash at `muzzleEffectPlace`; `muzzleEffect` is not consulted.
    void Shoot_Muzzle(platform::GameObject* muzzleEffect, platform::GameObject* muzzleEffectPlace);
    // A pooled blood impact at `point`, identity rotation.
    void show_blood_impact(platform::Vec3 point);
    void gun_aim_recoil();
    void gun_aim_recoil_default();
    void Reload(bool check);
    void ReloadSound();
    void reload_sound();
    void After_reload_bullets_added();
    // Fills the clip from the reserve; writes the weapon file when a whole clip was taken.
    void bullet_clips_calculation_startup(std::int32_t total_bullets_value, std::int32_t clip_size);
    void Equip_Rifles();
    void Equip_Pistols();
    void Fire_Sound_Method(const platform::AudioClip& fire_sound);
    void Fire_Sound_Method2(const platform::AudioClip& fire_sound);
    // The ammunition counter: clip, then " / " and the reserve.
    void show_bullet_counts();

    // --- melee (player_melee_lock.cpp, player_melee_blows.cpp, player_melee_swings.cpp,
    // player_slow_motion.cpp, player_super_kick.cpp)
    // Blow events of the combo clips, one per blow (the table in player_melee_blows.cpp).
    void LeftPunchHitAnim();
    void LeftPunchHitRoundAnim();
    void Hit_Rabbit_Punch_Left();
    void RightPunchHitAnim();
    void Right_Punch_Overhand();
    void Hit_Rabbit_Punch_Right();
    void LeftKickMidHitAnim();
    void LeftKickMidComboHitAnim();
    void RightKickUpperHitAnim();
    void RightKickMidHitAnim();
    void RightKickDownHitAnim();
    void RightKickLowRoundHitAnim();
    void Mid_kickRound_left();
    void Superpunch_Right();
    void Hit_Right_Kick_Uppercut();
    // Swing events: the lunge at a locked character farther than 1.1 m, then the swing sound.
    void Left_Punch_Sound_Effect();
    void Right_Punch_Sound_Effect();
    void Left_Kick_Sound_Effect();
    void Right_Kick_Sound_Effect();
    // The melee camera shake, 0.1 s.
    void Heavy_melee_punch_kick();
    // Time scale 0.1 (physics step 0.002) for 0.1 s of game time, one real second; then 1 and 0.02.
    platform::Routine slow_mo_effect();
    // The finishing move: the victim dies at once, its body is pushed for `wait` seconds, then ragdolls.
    platform::Routine fighting_force(platform::Ref<platform::Transform> enemy_object);
    // The super-kick button: turn to the car body and play "SuperKick"; its event kicks.
    void super_kick();
    void Super_Kick_Event();
    // Slow motions started and not yet ended (they may overlap; the first to end restores time).
    int slow_motions_running() const { return slow_motions_running_; }

    // --- car entry and exit (player_car_entry.cpp; the per-frame steps in player_car_steps.cpp)
    // The drive button: flight off, then the walk to the remembered car's door.
    void drive_car();
    // Takes the car's seat, door, driver and door point from its entry volume and starts the walk.
    void car_drive_door_functionality(platform::GameObject* object_that_collide);
    // At the door point: the car stops and the player joins its seat, or the entry ends when the car
    // has gone back to its pool.
    void car_door_functionality_when_needed();
    void Open_car_door();
    // Ends the entry and gives the player control back.
    void open_door_only_when_there_is_Car();
    // Events of the entry clip: the door opens; the door closes and the driving controls appear.
    void door_open_event();
    void door_roll_event();
    // The exit button.
    void Exit_car();
    // Events of the exit clip: the door opens; the door closes behind the player.
    void out_of_car();
    void out_car_door_close();
    void on_trigger_exit(platform::Collider& other) override;

    // --- jet pack (player_jet_pack.cpp)
    void fly_click();
    void fly_off();

    // --- sounds (player_sounds.cpp)
    void walksound();
    void walksound2();
    void walksound_withgun();
    void walksound_withgun2();
    void Jump_Start_Sound();
    void click_sound_1();
    void click_sound_2();
    void click_sound_3();

private:
    static constexpr int k_lock_scan_capacity = 32;

    void reset_class_flags();
    void fill_pool(platform::GameObject* source, std::int32_t amount, platform::GameObject* parent,
                   std::vector<platform::Ref<platform::GameObject>>& pool);
    void load_health_and_stamina();
    void load_prices();
    void load_outfits();
    void load_weapons();
    void load_combos();

    void move_joystick_step();
    void action_joystick_held();
    void action_joystick_released();
    void running_step();
    void finishing_blow_push();
    // Part of melee combat: pull back, lock scan, combo bools (player_melee_steps.cpp).
    void melee_steps();
    struct MeleeBlow;
    void melee_blow(const MeleeBlow& blow);
    void strike(platform::Collider& struck, const MeleeBlow& blow, platform::Vec3 point);
    void face_locked_enemy();
    void melee_swing(const platform::AudioClip& swing);
    // The five car steps (player_car_steps.cpp). Each step returns false when the entry was
    // abandoned in it, and nothing more of the sequence runs that frame.
    void car_sequence();
    bool walk_to_car_door_step();
    bool door_open_step();
    void door_close_after_entry_step();
    void get_out_step();
    void door_close_after_exit_step();
    void throw_driver_out(platform::GameObject& thrown);
    bool driver_still_aboard() const;
    void abandon_walk_to_car();
    // Whether the door's holder (the car body) is still switched on; false once the car is recycled.
    bool car_still_there() const;
    // The exit button's steps, shared with the blast and with a revival while seated.
    void begin_exit();
    // Back on foot at once: the end of the exit's last step without waiting for the door.
    void stand_up_out_of_car();
    void play_door_sound(const platform::AudioClip& clip);
    static void set_object_shown(platform::Ref<platform::GameObject>& object, bool shown);
    // The weapon entry named like the pick-up collider's object becomes the selection (gunplay).
    void pick_up_weapon(platform::Collider& pickup, bool rifle);
    void pick_up_money(platform::Collider& money);
    // A revival while seated first puts the player back on foot beside the car.
    void leave_car_for_revival();
    void hit_character(platform::GameObject& struck, platform::Vec3 point);
    void hit_car(platform::Collider& struck, platform::Vec3 point);

    void hide_guide_and_advance(platform::Ref<platform::GameObject>& guide, float delay);
    void set_animator_bool(std::string_view name, bool value);
    float frame_lerp_fov(float fov, float target, float rate) const;

    std::array<platform::Collider*, k_lock_scan_capacity> collider_judge_hurt_box{};
    std::array<platform::Collider*, k_lock_scan_capacity> hit_front_hurt_boxes{};
    int slow_motions_running_ = 0;

    // The weapon record this controller last wrote and where: holding the stick with nothing to fire
    // rewrites the same record every frame, and an unchanged one stops here before anything is built.
    std::string last_weapon_written_;
    serialized_objects last_weapon_record_;
    std::filesystem::path last_weapon_path_;
};

#include "player/player_tps_controller_fields.h"
