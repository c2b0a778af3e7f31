#pragma once
// The controller's field and operation declarations (scene data, copies, the state dump).

#include "player/player_tps_controller.h"

// A template over the visitor's type, so each kind of visitor gets its own instantiation. The
// visitor needs a field call that accepts pointers to very different member types (numbers,
// strings, enums, vectors, references) and an operation call for methods. The compiler checks the
// member pointer but not the text beside it: a misspelt string still builds and simply registers
// another name. When renaming a member, decide separately whether its string may change, since
// stored data may use the old one.
void Player_Tps_Controller::declare(auto& t) {
    using P = Player_Tps_Controller;
    t.field("main_cam", &P::main_cam);
    t.field("cam", &P::cam);
    t.field("camera_pivot", &P::camera_pivot);
    t.field("free_look_cam_script", &P::free_look_cam_script);
    t.field("camera_smooth_follow_when_not_shooting", &P::camera_smooth_follow_when_not_shooting);
    // Whole degrees of field of view, not a magnification: with the defaults, running widens the
    // view from 65 to 72, so a larger value makes things look smaller.
    t.field("zoom", &P::zoom);
    t.field("zoom_smooth", &P::zoom_smooth);
    t.field("default_zoom_cam", &P::default_zoom_cam);
    t.field("first_pos", &P::first_pos);
    t.field("pos_rand", &P::pos_rand);
    t.field("offset", &P::offset);
    t.field("crosshair", &P::crosshair);
    t.field("cross_hair_script_ref", &P::cross_hair_script_ref);
    t.field("crosshair_ui_anim", &P::crosshair_ui_anim);
    t.field("spine", &P::spine);
    t.field("shakeit", &P::shakeit);

    t.field("m_Animator", &P::m_Animator);
    t.field("rb", &P::rb);
    t.field("agent", &P::agent);
    t.field("obstacle_player", &P::obstacle_player);
    t.field("tp_character", &P::tp_character);
    t.field("ragdoll_script_functionality", &P::ragdoll_script_functionality);
    t.field("player_from_tag", &P::player_from_tag);
    t.field("player_default_home_pos", &P::player_default_home_pos);

    t.field("action_joystick_pressed", &P::action_joystick_pressed);
    t.field("gun_active_check", &P::gun_active_check);
    t.field("melee_attack", &P::melee_attack);
    t.field("pause_once", &P::pause_once);
    // Stays true across all the car stages whose flags are listed further down, walking and
    // getting out included, so it does not mean that the player is seated.
    t.field("Drive", &P::Drive);
    t.field("wait", &P::wait);

    t.field("gun_name_selected", &P::gun_name_selected);
    t.field("Gun_Selected", &P::Gun_Selected);
    t.field("fire_sound_selected", &P::fire_sound_selected);
    t.field("reload_sound_selected", &P::reload_sound_selected);
    t.field("muzzle_effect_selected", &P::muzzle_effect_selected);
    t.field("muzzle_effect_place_selected", &P::muzzle_effect_place_selected);
    t.field("damage_selected", &P::damage_selected);
    t.field("range_selected", &P::range_selected);
    t.field("total_bullets_selected", &P::total_bullets_selected);
    t.field("clip_size_selected", &P::clip_size_selected);
    t.field("gun_prize_selected", &P::gun_prize_selected);
    t.field("equipped_selected", &P::equipped_selected);
    // These three are whole numbers, while offset above is a float vector in degrees. The middle
    // name has a lower-case y between an upper-case X and Z, and the strings must keep that mix.
    t.field("offset_X_selected", &P::offset_X_selected);
    t.field("offset_y_selected", &P::offset_y_selected);
    t.field("offset_Z_selected", &P::offset_Z_selected);
    // The count itself; bullets_in_clip_remain and total_bullets below are the on-screen texts,
    // and the reserve as a number is total_bullets_selected.
    t.field("bullets_in_clip", &P::bullets_in_clip);
    t.field("loaded", &P::loaded);
    t.field("guns", &P::guns);
    t.field("layer_to_shoot", &P::layer_to_shoot);
    t.field("bullets_counter_object", &P::bullets_counter_object);
    t.field("bullets_in_clip_remain", &P::bullets_in_clip_remain);
    t.field("total_bullets", &P::total_bullets);
    // A string that starts as "Enemy", although the name reads like a flag.
    t.field("must_have_enemy", &P::must_have_enemy);

    t.field("blood_impact", &P::blood_impact);
    t.field("blood_impact_amount_for_pooling", &P::blood_impact_amount_for_pooling);
    t.field("parent_object_in_which_blood_impact_spawned", &P::parent_object_in_which_blood_impact_spawned);
    t.field("Muzzle_Flashes1", &P::Muzzle_Flashes1);
    t.field("muzzle_flas_amount_for_pooling", &P::muzzle_flas_amount_for_pooling);
    t.field("parent_defined_for_taking_muzzle_flashes", &P::parent_defined_for_taking_muzzle_flashes);
    // This list and the next hold the copies made at start-up, whereas the templates and amounts
    // above are the input they are made from.
    t.field("all_blood_impacts_spawned", &P::all_blood_impacts_spawned);
    t.field("all_muzzle_flash_spawned", &P::all_muzzle_flash_spawned);
    t.field("car_collide_particle", &P::car_collide_particle);
    t.field("blood_impact_sound", &P::blood_impact_sound);
    t.field("car_collide_sound", &P::car_collide_sound);

    t.field("target", &P::target);
    // The five flags from here follow the order of the sequence: walk to the door, door opening
    // and sliding in, door closing on the seated player, door opening and sliding out, door
    // closing behind the player on foot. The walk can also be abandoned, so the later stages need
    // not follow.
    t.field("go_towards_car_door", &P::go_towards_car_door);
    t.field("car_door_open_smoothness", &P::car_door_open_smoothness);
    t.field("car_door_close_smoothness", &P::car_door_close_smoothness);
    t.field("get_out_of_car", &P::get_out_of_car);
    t.field("close_door_outing_car", &P::close_door_outing_car);

    // May be below zero after a heavy hit, because damage is not clamped. Current health and
    // stamina are floats, while the saved defaults below are whole numbers.
    t.field("player_health", &P::player_health);
    t.field("player_stamina", &P::player_stamina);
    t.field("default_saved_health", &P::default_saved_health);
    t.field("default_saved_stamina", &P::default_saved_stamina);
    t.field("player_health_bar", &P::player_health_bar);
    t.field("player_stamina_bar", &P::player_stamina_bar);
    t.field("total_health_text_show", &P::total_health_text_show);
    t.field("total_stamina_text_show", &P::total_stamina_text_show);
    t.field("Health_Reward_Panel", &P::Health_Reward_Panel);
    t.field("Stamina_Reward_Panel", &P::Stamina_Reward_Panel);
    t.field("lose_panel", &P::lose_panel);
    t.field("how_much_person_can_pay", &P::how_much_person_can_pay);
    t.field("getting_score", &P::getting_score);
    t.field("total_score_market", &P::total_score_market);
    t.field("total_score_gameplay", &P::total_score_gameplay);

    t.field("clothes_texture", &P::clothes_texture);
    t.field("clothes_system", &P::clothes_system);
    t.field("Player_render", &P::Player_render);
    t.field("player_health_increment_storething", &P::player_health_increment_storething);
    t.field("buy_price_health_storething", &P::buy_price_health_storething);
    t.field("show_price_btn_health_text", &P::show_price_btn_health_text);
    t.field("player_stamina_increment_storething", &P::player_stamina_increment_storething);
    t.field("buy_price_stamina_storething", &P::buy_price_stamina_storething);
    t.field("show_price_btn_stamina_text", &P::show_price_btn_stamina_text);
    t.field("price_combo_2", &P::price_combo_2);
    t.field("price_combo_3", &P::price_combo_3);
    t.field("buy_combo2_btn", &P::buy_combo2_btn);
    t.field("Equipped_combo2_btn", &P::Equipped_combo2_btn);
    t.field("buy_combo3_btn", &P::buy_combo3_btn);
    t.field("Equipped_combo3_btn", &P::Equipped_combo3_btn);

    t.field("melee_combo_selected", &P::melee_combo_selected);
    // A squared distance, so compare it with squared limits: a character 1.1 m away gives 1.21. It
    // starts at infinity so that the first candidate is always nearer; code that writes or reads
    // this value as text must cope with infinity.
    t.field("distance_near_enemy_melee", &P::distance_near_enemy_melee);
    t.field("fighting_fantasy", &P::fighting_fantasy);
    t.field("cache_rigidbody_enemy", &P::cache_rigidbody_enemy);
    t.field("cache_ragdoll_helper_check_body_collision", &P::cache_ragdoll_helper_check_body_collision);
    t.field("lookPos", &P::lookPos);
    // Starts as the identity rotation; an all-zero quaternion would not be a valid rotation.
    t.field("rotation", &P::rotation);

    t.field("move_joystick_guide", &P::move_joystick_guide);
    t.field("run_joystick_guide", &P::run_joystick_guide);
    t.field("overview_joystick_guide", &P::overview_joystick_guide);
    t.field("fly_btn_guide", &P::fly_btn_guide);
    t.field("buy_gun_guidence_btn", &P::buy_gun_guidence_btn);
    t.field("exit_market_guidence", &P::exit_market_guidence);
    t.field("instant_pistol_selection_guidence", &P::instant_pistol_selection_guidence);
    t.field("instant_selection_guidence", &P::instant_selection_guidence);

    t.field("audio_source", &P::audio_source);
    t.field("audio_source2", &P::audio_source2);
    t.field("walk_sound", &P::walk_sound);
    t.field("walk_sound2", &P::walk_sound2);
    t.field("jump_start_sound", &P::jump_start_sound);
    t.field("pickup_sound_effect", &P::pickup_sound_effect);
    t.field("button_sound_1", &P::button_sound_1);
    t.field("button_sound_2", &P::button_sound_2);
    t.field("button_sound_3", &P::button_sound_3);

    t.operation("camera_zoom", &P::camera_zoom);
    t.operation("camera_far", &P::camera_far);
    t.operation("camera_zoom_default", &P::camera_zoom_default);
    t.operation("camera_instant_default", &P::camera_instant_default);
    t.operation("lock_rotation", &P::lock_rotation);
    t.operation("default_player_rot_pos", &P::default_player_rot_pos);
    t.operation("no_stamina", &P::no_stamina);
    t.operation("Cross_stamina_reward", &P::Cross_stamina_reward);
    t.operation("show_score_or_money", &P::show_score_or_money);
    // The one operation listed that takes an argument, the weapon file's name; the others take
    // none. The visitor's operation call therefore has to accept both method shapes.
    t.operation("Load", &P::Load);
    // The shooting clip triggers this, so the moment of the shot follows the animation and not the
    // frame in which the stick is held.
    t.operation("Shoot_Event", &P::Shoot_Event);
    t.operation("Shoot_Now_Ray", &P::Shoot_Now_Ray);
    t.operation("Shoot_Now_Ray_AI", &P::Shoot_Now_Ray_AI);
    t.operation("gun_aim_recoil", &P::gun_aim_recoil);
    t.operation("gun_aim_recoil_default", &P::gun_aim_recoil_default);
    // ReloadSound and reload_sound are two separate methods whose names differ only in case and
    // underscore, so a lookup that ignored either could confuse them.
    t.operation("ReloadSound", &P::ReloadSound);
    t.operation("reload_sound", &P::reload_sound);
    t.operation("After_reload_bullets_added", &P::After_reload_bullets_added);
    t.operation("Equip_Rifles", &P::Equip_Rifles);
    t.operation("Equip_Pistols", &P::Equip_Pistols);
    // Methods, not clips: the clip fields above are spelt walk_sound and walk_sound2, with one
    // more underscore.
    t.operation("walksound", &P::walksound);
    t.operation("walksound2", &P::walksound2);
    t.operation("walksound_withgun", &P::walksound_withgun);
    t.operation("walksound_withgun2", &P::walksound_withgun2);
    t.operation("Jump_Start_Sound", &P::Jump_Start_Sound);
    t.operation("click_sound_1", &P::click_sound_1);
    t.operation("click_sound_2", &P::click_sound_2);
    t.operation("click_sound_3", &P::click_sound_3);
}
