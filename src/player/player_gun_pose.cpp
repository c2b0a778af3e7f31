#include "player/player_tps_controller.h"

// Every frame the action stick is held with a weapon: the armed pose, then fire or reload. Firing
// itself comes from the clip's Shoot_Event at the clip's own rate.
void Player_Tps_Controller::selected_gun_animation(const std::string& gun, bool trigger) {
    set_animator_bool("has_gun", true);
    set_animator_bool(gun, trigger);
    if (bullets_in_clip > 0) {
        set_animator_bool("Have_Bullets", true);
        Reload(false);
        return;
    }
    set_animator_bool("Have_Bullets", false);
    if (CrossHair* aim = cross_hair_script_ref.get()) aim->resetpos_crosshair();
    if (total_bullets_selected > 0) {
        Reload(true);
        return;
    }
    // Nothing left to fire or load: the selection is written every frame the stick stays held.
    Save_ALL(gun, gun_prize_selected, total_bullets_selected, clip_size_selected, damage_selected,
             range_selected, equipped_selected);
}
