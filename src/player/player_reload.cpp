// Reloading (asked for by the controller, refilled when the reload state is left) and the draw events.

#include "player/player_tps_controller.h"

namespace {

void play(const platform::Ref<platform::AudioSource>& source, const platform::AudioClip& clip) {
    if (platform::AudioSource* s = source.get(); s && !clip.empty()) s->play_one_shot(clip);
}

void show(const platform::Ref<platform::GameObject>& object) {
    if (platform::GameObject* o = object.get()) o->set_active(true);
}

}  // namespace

void Player_Tps_Controller::Reload(bool check) {
    set_animator_bool("Reloading", check);
}

void Player_Tps_Controller::ReloadSound() {
    play(audio_source, reload_sound_selected);
}

void Player_Tps_Controller::reload_sound() {
    play(audio_source, reload_sound_selected);
}

void Player_Tps_Controller::After_reload_bullets_added() {
    // A reload refills an empty clip. The state is also left after a pick-up during the reload has
    // already filled the new weapon's clip, and refilling again would throw that clip away.
    if (bullets_in_clip > 0) return;
    bullet_clips_calculation_startup(total_bullets_selected, clip_size_selected);
}

void Player_Tps_Controller::bullet_clips_calculation_startup(std::int32_t total_bullets_value,
                                                             std::int32_t clip_size) {
    if (total_bullets_value < clip_size) {
        // The last partial clip: the file keeps the reserve it had.
        total_bullets_selected = 0;
        bullets_in_clip = total_bullets_value;
    } else {
        bullets_in_clip = clip_size;
        total_bullets_selected = total_bullets_value - clip_size;
        Save_ALL(gun_name_selected, gun_prize_selected, total_bullets_selected, clip_size_selected,
                 damage_selected, range_selected, equipped_selected);
    }
    Reload(false);
    show_bullet_counts();
}

void Player_Tps_Controller::Equip_Rifles() {
    show(Gun_Selected);
    set_animator_bool("Equip_Rifles", false);
}

void Player_Tps_Controller::Equip_Pistols() {
    show(Gun_Selected);
    set_animator_bool("Equip_Pistols", false);
}

void Player_Tps_Controller::Fire_Sound_Method(const platform::AudioClip& fire_sound) {
    play(audio_source, fire_sound);
}

void Player_Tps_Controller::Fire_Sound_Method2(const platform::AudioClip& fire_sound) {
    play(audio_source2, fire_sound);
}
