/*
 * Footstep, jump and button handlers each send one clip to the player's single audio_source, and
 * the two unarmed footsteps first test gun_active_check, which the action stick sets while a gun
 * is selected and clears on release.
 */
#include "player/player_tps_controller.h"

namespace {

// A missing source or an empty clip makes this do nothing, so the handlers pass their fields
// unchecked.
void play(const platform::Ref<platform::AudioSource>& source, const platform::AudioClip& clip) {
    if (platform::AudioSource* s = source.get(); s && !clip.empty()) s->play_one_shot(clip);
}

}  // namespace

// The unarmed walk's footsteps stay silent while aiming; the armed walk's always sound.
void Player_Tps_Controller::walksound() {
    if (!gun_active_check) play(audio_source, walk_sound);
}
void Player_Tps_Controller::walksound2() {
    if (!gun_active_check) play(audio_source, walk_sound2);
}
void Player_Tps_Controller::walksound_withgun() {
    play(audio_source, walk_sound);
}
void Player_Tps_Controller::walksound_withgun2() {
    play(audio_source, walk_sound2);
}
void Player_Tps_Controller::Jump_Start_Sound() {
    play(audio_source, jump_start_sound);
}
void Player_Tps_Controller::click_sound_1() {
    play(audio_source, button_sound_1);
}
void Player_Tps_Controller::click_sound_2() {
    play(audio_source, button_sound_2);
}
void Player_Tps_Controller::click_sound_3() {
    play(audio_source, button_sound_3);
}
