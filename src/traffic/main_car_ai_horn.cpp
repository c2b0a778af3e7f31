// Braking requests and the horn: a car blocked ahead honks 1 s after the request, then alternately
// after 5 and 12 s until the brake is released. Every request starts a further chain, as the sensor
// meets each blocker.

#include "traffic/main_car_ai_script.h"

namespace traffic {
namespace {

void honk(platform::AudioSource* source, const platform::AudioClip& clip) {
    // A car back in the pool keeps its chain running until the brake is released, silently.
    if (source && source->is_active_and_enabled()) source->play_one_shot(clip);
}

}  // namespace

void main_car_ai_script::BrakeApply() {
    if (check_player) return;
    isbrake = true;
    invoke("repeat_horn", k_horn_first_delay);
}

void main_car_ai_script::No_Brake() {
    if (!check_player) isbrake = false;
}

void main_car_ai_script::BrakeApply_whenplayergetoutofcar() {
    if (check_player) return;
    isbrake = true;
    if (platform::AudioSource* engine = car_audio_source.get()) engine->set_pitch(1.0f);
}

void main_car_ai_script::repeat_horn() {
    platform::AudioSource* engine = car_audio_source.get();
    if (check_player || !isbrake || !engine || !engine->enabled()) return;
    honk(engine, car_horn);
    invoke("repeat_horn2", k_horn_second_delay);
}

void main_car_ai_script::repeat_horn2() {
    if (check_player || !isbrake) return;
    honk(car_audio_source.get(), car_horn);
    invoke("repeat_horn", k_horn_repeat_delay);
}

}  // namespace traffic
