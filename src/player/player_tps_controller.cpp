/*
 * Sets the player up and runs its control once per frame. On waking, the first controller claims
 * tps_controller and clears the process-wide flags; start then caches components, fills the effect
 * pools and applies what was saved. Each late update deals with a pause first, then the move
 * stick, the action stick, running and stamina, the push of a finishing blow, and last the car
 * sequence. These steps pass state through shared flags such as Drive, melee_attack and
 * action_joystick_pressed, so moving one step changes what the later ones see in that frame.
 */
#include "player/player_tps_controller.h"

#include "missions/tutorial_ingame.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/math/scalar.h"
#include "player/pause_functionality.h"
#include "player/player_adverts.h"
#include "player/touch_joystick_optimise.h"
#include "save/preference_keys.h"
#include "save/save_playerpref.h"

using platform::GameObject;
using platform::Ref;

// --- creation and start-up

void Player_Tps_Controller::awake() {
    platform::set_target_frame_rate(60);
    // A further controller waking while one is registered leaves the flags and the time scale
    // alone, so it cannot reset a run in progress.
    if (!tps_controller) {
        tps_controller = this;
        // Flags are process-wide: a scene left mid-run (driving, flying, reviving) would otherwise
        // hand its state to this scene's player.
        reset_class_flags();
        // The scene before may have ended with time stopped by the stamina offer or slowed by a
        // heavy blow.
        platform::set_time_scale_with_physics_step(1.0f);
    }
    cam = platform::main_camera();
}

// A retrieve_now left true would make both ways of reviving return at once, and the melee target
// would still refer to an enemy of the scene that was left.
void Player_Tps_Controller::reset_class_flags() {
    shoot_pressed = false;
    isflying = false;
    not_allowed_to_walk = false;
    switch_camera_towards_car = false;
    retrieve_now = false;
    run_player = false;
    nearest_enemy_target_melee = nullptr;
}

void Player_Tps_Controller::start() {
    if (GameObject* tagged = platform::find_with_tag("Player")) player_from_tag = tagged;
    m_Animator = get_component<platform::Animator>();
    agent = get_component<platform::NavMeshAgent>();
    obstacle_player = get_component<platform::NavMeshObstacle>();
    // The camera rig is looked up as the pivot's direct parent. Without a pivot or that script,
    // the camera lines below are skipped and the rest of the set-up goes on.
    if (GameObject* pivot = camera_pivot.get()) {
        if (platform::Transform* rig = pivot->transform().parent())
            free_look_cam_script = rig->game_object().get_component<FreeLookCam>();
        first_pos = pivot->transform().local_position();
    }
    // Seconds of game time between a finishing blow and its victim turning into a ragdoll, as
    // waited in fighting_force.
    wait = 1.0f;

    if (platform::Humanoid* humanoid = get_component<platform::Humanoid>())
        spine = humanoid->bone(platform::HumanBone::spine);
    if (platform::Transform* aim = crosshair.get())
        cross_hair_script_ref = aim->game_object().get_component<CrossHair>();
    tp_character = get_component<ThirdPersonCharacter>();
    melee_combo_selected = Melee_Combos_Selection::melee_combo1;
    // Must be read before the action stick is first held with a gun, because aiming sets smooth to
    // 0 and the release restores this value.
    if (FreeLookCam* rig = free_look_cam_script.get()) camera_smooth_follow_when_not_shooting = rig->smooth;
    rb = get_component<platform::RigidBody>();
    // Restart returns a revived player to this spot, so the player must already stand at its spawn
    // point when start runs.
    player_default_home_pos = transform().position();
    ragdoll_script_functionality = get_component<ai::RagdollHelper>();
    // Knock-downs can follow each other inside one slow motion: both find their frames ready.
    platform::warm_routine_frames(2, [this] { return slow_mo_effect(); });

    show_score_or_money();
    fill_pool(blood_impact.get(), blood_impact_amount_for_pooling,
              parent_object_in_which_blood_impact_spawned.get(), all_blood_impacts_spawned);
    fill_pool(Muzzle_Flashes1.get(), muzzle_flas_amount_for_pooling,
              parent_defined_for_taking_muzzle_flashes.get(), all_muzzle_flash_spawned);
    load_health_and_stamina();
    load_prices();
    Save_Playerpref::Save_string(save::keys::p1_text, "p1_tex");
    load_outfits();
    load_weapons();
    load_combos();
    // So that an offer made later in the run finds an advert ready.
    player::request_rewarded_advert();
}

// Appends to the pool without clearing it, so a second call would add another full set. A null
// source or an amount of 0 or less adds nothing.
void Player_Tps_Controller::fill_pool(GameObject* source, std::int32_t amount, GameObject* parent,
                                      std::vector<Ref<GameObject>>& pool) {
    if (!source) return;
    platform::Transform* under = parent ? &parent->transform() : nullptr;
    for (std::int32_t i = 0; i < amount; ++i)
        pool.push_back(&platform::instantiate(*source, under));
}

// A saved 0 counts as nothing saved: the field's own value stays and its whole part becomes the
// maximum, so 87.5 keeps 87.5 health with a maximum of 87. That maximum is what a revival or a
// stamina refill restores. The text adds a percent sign to the raw number, so 150 reads "150%".
void Player_Tps_Controller::load_health_and_stamina() {
    if (const std::int32_t saved = Save_Playerpref::Get_Save_int(save::keys::health); saved != 0) {
        default_saved_health = saved;
        player_health = static_cast<float>(saved);
    } else {
        default_saved_health = static_cast<std::int32_t>(player_health);
    }
    if (platform::Text* text = total_health_text_show.get())
        text->text = platform::int_to_text(default_saved_health) + "%";

    if (const std::int32_t saved = Save_Playerpref::Get_Save_int(save::keys::stamina); saved != 0) {
        default_saved_stamina = saved;
        player_stamina = static_cast<float>(saved);
    } else {
        default_saved_stamina = static_cast<std::int32_t>(player_stamina);
    }
    if (platform::Text* text = total_stamina_text_show.get())
        text->text = platform::int_to_text(default_saved_stamina) + "%";
}

// As with health, a saved 0 leaves the price already in the field.
void Player_Tps_Controller::load_prices() {
    if (const std::int32_t saved = Save_Playerpref::Get_Save_int(save::keys::health_inc_price); saved != 0)
        buy_price_health_storething = saved;
    if (const std::int32_t saved = Save_Playerpref::Get_Save_int(save::keys::stamina_inc_price); saved != 0)
        buy_price_stamina_storething = saved;
    if (platform::Text* text = show_price_btn_health_text.get())
        text->text = platform::int_to_text(buy_price_health_storething);
    if (platform::Text* text = show_price_btn_stamina_text.get())
        text->text = platform::int_to_text(buy_price_stamina_storething);
}

void Player_Tps_Controller::load_outfits() {
    // An outfit is owned when its texture name is stored under that same name as the key; only
    // then does the buy button give way to the equipped one.
    for (clothes_store_system& outfit : clothes_system) {
        if (outfit.texture.empty() || Save_Playerpref::Get_Save_string(outfit.texture) != outfit.texture)
            continue;
        if (GameObject* buy = outfit.buy_button.get()) buy->set_active(false);
        if (GameObject* equipped = outfit.equipped_btn.get()) equipped->set_active(true);
    }
    // The saved texture is applied only if clothes_texture lists it; otherwise the body keeps the
    // texture it has.
    const std::string worn = Save_Playerpref::Get_Save_string(save::keys::clothes_save);
    for (const std::string& texture : clothes_texture) {
        if (texture != worn) continue;
        if (platform::MeshRenderer* body = Player_render.get()) body->set_main_texture(texture);
        break;
    }
}

void Player_Tps_Controller::load_combos() {
    // Ownership is again a key stored with itself as the value. Only the second and third combos
    // are looked up here; start selects the first without a purchase check.
    const auto owned = [](std::string_view key, Ref<GameObject>& buy, Ref<GameObject>& equipped) {
        if (Save_Playerpref::Get_Save_string(key) != key) return;
        if (GameObject* b = buy.get()) b->set_active(false);
        if (GameObject* e = equipped.get()) e->set_active(true);
    };
    owned(save::keys::combo2, buy_combo2_btn, Equipped_combo2_btn);
    owned(save::keys::combo3, buy_combo3_btn, Equipped_combo3_btn);
}

// --- the per-frame loop, after every per-frame update (and after the animator posed the body)

void Player_Tps_Controller::late_update() {
    platform::Animator* animator = m_Animator.get();
    platform::RigidBody* body = rb.get();
    // The freeze is applied again on every paused frame, while pause_once makes the first frame
    // after the pause undo it a single time.
    if (Pause_functionality::pause) {
        if (animator) animator->set_enabled(false);
        if (body) body->set_is_kinematic(true);
        pause_once = true;
        return;
    }
    if (pause_once) {
        if (animator) animator->set_enabled(true);
        // If the pause fell within the car sequence, the body stays kinematic, so physics does not
        // take it back from the car.
        if (body && !Drive) body->set_is_kinematic(false);
        pause_once = false;
    }

    if (tp_character) {
        move_joystick_step();
        // While Drive is set a held stick is ignored, but its release is still handled, so aiming
        // or melee begun before the car is still ended.
        if (Touch_joystick_optimise::action_joystick_touch && !Drive) {
            action_joystick_held();
        } else if (!Touch_joystick_optimise::action_joystick_touch && action_joystick_pressed) {
            action_joystick_released();
        }
        running_step();
        finishing_blow_push();
    }
    if (Drive) car_sequence();
}

// Callers run this on every frame of a held control. The guide's active state makes it act once:
// after it is switched off, later calls return before advancing the tutorial again.
void Player_Tps_Controller::hide_guide_and_advance(Ref<GameObject>& guide, float delay) {
    if (!Tutorial_ingame::tutorial_mode) return;
    GameObject* object = guide.get();
    if (!object || !object->active_self()) return;
    object->set_active(false);
    if (Tutorial_ingame* tutorial = Tutorial_ingame::tutorial_ingame_script.get())
        tutorial->next_tutorial(delay);
}

void Player_Tps_Controller::set_animator_bool(std::string_view name, bool value) {
    if (platform::Animator* animator = m_Animator.get()) animator->set_bool(name, value);
}

void Player_Tps_Controller::move_joystick_step() {
    if (!Touch_joystick_optimise::move_joystick_touch) return;
    hide_guide_and_advance(move_joystick_guide, 2.0f);
    // Only before the door: once committed to the entry animation the stick no longer cancels it.
    if (Drive && !not_allowed_to_walk) abandon_walk_to_car();
}

// A selected gun turns the stick into aiming and shooting; without one it drives melee.
void Player_Tps_Controller::action_joystick_held() {
    action_joystick_pressed = true;
    if (!gun_name_selected.empty()) {
        hide_guide_and_advance(overview_joystick_guide, 4.0f);
        selected_gun_animation(gun_name_selected, true);
        if (FreeLookCam* rig = free_look_cam_script.get()) rig->smooth = 0.0f;
        shoot_pressed = true;
        lock_rotation();
        camera_zoom();
        gun_active_check = true;
        // Melee begun before a gun was selected carries on until the stick is released.
        if (melee_attack) melee_steps();
        return;
    }
    set_animator_bool("Melee_attack", true);
    melee_attack = true;
    melee_steps();
}

// This can run for many frames after one release, so everything in it must bear repeating.
void Player_Tps_Controller::action_joystick_released() {
    if (!gun_name_selected.empty()) {
        shoot_pressed = false;
        camera_zoom_default();
        default_player_rot_pos();
        gun_active_check = false;
        if (CrossHair* aim = cross_hair_script_ref.get()) aim->resetpos_crosshair();
        // The selected gun's name doubles as the name of its animator parameter.
        set_animator_bool(gun_name_selected, false);
        set_animator_bool("has_gun", false);
    }
    set_animator_bool("Melee_Combo1", false);
    set_animator_bool("Melee_Combo2", false);
    set_animator_bool("Melee_Combo3", false);
    set_animator_bool("Melee_Combo4", false);
    if (FreeLookCam* rig = free_look_cam_script.get()) rig->smooth = camera_smooth_follow_when_not_shooting;
    // Infinity stands for no enemy measured yet, since any real distance is smaller.
    distance_near_enemy_melee = platform::k_infinity;
    nearest_enemy_target_melee = nullptr;
    set_animator_bool("Melee_attack", false);
    melee_attack = false;
    // Clears action_joystick_pressed only once the pivot is back at rest, so this repeats until then.
    camera_zoom_default();
}

// Covers a share of the remaining gap, not a fixed step: at 1/60 s and a rate of 6 the share is a
// tenth, so 60 heading for 70 becomes 61, then 61.9.
float Player_Tps_Controller::frame_lerp_fov(float fov, float target_fov, float rate) const {
    return platform::lerp(fov, target_fov, platform::delta_time() * rate);
}

// The amounts are per frame, not per second. At the 60 frames a second requested in awake, running
// costs 0.07 x 60 = 4.2 stamina a second, or 6.6 while flying, and resting gives back 0.6.
void Player_Tps_Controller::running_step() {
    platform::Camera* camera = main_cam.get();
    ThirdPersonCharacter* character = tp_character.get();
    // Stamina is spent only while "Run" is held: the test short-circuits.
    if (platform::input().button("Run") && player_stamina_functionality(0.07f) > 0.0f) {
        if (isflying) player_stamina_functionality(0.04f);
        hide_guide_and_advance(run_joystick_guide, 3.0f);
        // Running only moves the view up towards zoom; a field of view already above it is left
        // alone until the run ends.
        if (camera && camera->field_of_view <= static_cast<float>(zoom))
            camera->field_of_view = frame_lerp_fov(camera->field_of_view, static_cast<float>(zoom),
                                                   static_cast<float>(zoom_smooth));
        run_player = true;
        if (character) character->m_MoveSpeedMultiplier = 1.3f;
        return;
    }
    if (camera)
        camera->field_of_view = frame_lerp_fov(camera->field_of_view, static_cast<float>(default_zoom_cam),
                                               static_cast<float>(zoom_smooth));
    // Also reached when Run is held but the spend ended at 0 or below: 0.05 - 0.07 = -0.02, this
    // makes it -0.01, and the next held frame opens the stamina offer.
    player_stamina_getback(0.01f);
    if (character) character->m_MoveSpeedMultiplier = 1.0f;
    run_player = false;
}

void Player_Tps_Controller::finishing_blow_push() {
    // The flag is up only while fighting_force waits, and the push also stops once the victim is a
    // ragdoll.
    if (!fighting_fantasy) return;
    const ai::RagdollHelper* victim = cache_ragdoll_helper_check_body_collision.get();
    if (victim && victim->ragdolled()) return;
    // The impulse follows the body's current velocity, so a body at rest gets none. At 1/60 s the
    // factor is 40 / 60, about 0.67, so 3 m/s gives an impulse of about 2.
    if (platform::RigidBody* body = cache_rigidbody_enemy.get())
        body->add_force(body->velocity() * 40.0f * platform::delta_time(), platform::ForceMode::impulse);
}
