// Walking over a weapon pick-up selects that weapon; its model appears when the draw clip says so.

#include "player/player_tps_controller.h"

void Player_Tps_Controller::pick_up_weapon(platform::Collider& pickup, bool rifle) {
    const std::string& name = pickup.game_object().name();
    // By index: nothing here may change `guns`, but the walk stays valid if something does.
    for (std::size_t i = 0; i < guns.size(); ++i) {
        Guns& entry = guns[i];
        platform::GameObject* model = entry.Gun.get();
        if (!model) continue;
        if (model->name() != name) {
            // Every other model goes, the one held before too, until the draw event shows the new one.
            model->set_active(false);
            continue;
        }
        if (!gun_name_selected.empty()) set_animator_bool(gun_name_selected, false);
        gun_name_selected = name;
        fire_sound_selected = entry.fire_sound;
        reload_sound_selected = entry.reload_sound;
        total_bullets_selected = entry.total_bullets;
        clip_size_selected = entry.clip_size;
        damage_selected = entry.damage;
        range_selected = entry.gun_Range;
        gun_prize_selected = entry.gun_prize;
        offset_X_selected = entry.offsetX_for_spine;
        offset_y_selected = entry.offsetY_for_spine;
        offset_Z_selected = entry.offsetZ_for_spine;
        muzzle_effect_selected = entry.muzzle_Effect;
        muzzle_effect_place_selected = entry.muzzleEffectPlace;
        // Picking a weapon up never makes it owned: ownership stays as stored.
        equipped_selected = entry.equipped_gun_bool;
        bullet_clips_calculation_startup(entry.total_bullets, entry.clip_size);
        Gun_Selected = entry.Gun;
        if (platform::Transform* holder = pickup.transform().parent())
            holder->game_object().set_active(false);
        if (platform::AudioSource* source = audio_source2.get(); source && !pickup_sound_effect.empty())
            source->play_one_shot(pickup_sound_effect);
        set_animator_bool(rifle ? "Equip_Rifles" : "Equip_Pistols", true);
        if (platform::GameObject* counter = bullets_counter_object.get()) counter->set_active(true);
    }
}
