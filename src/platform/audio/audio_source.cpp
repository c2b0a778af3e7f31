/*
 * Sends a source's sounds to the current backend and tracks their state locally. Each play passes
 * a snapshot of the source's settings, clock and position. playing_ and ends_at_ cover the main
 * clip, whose end is worked out from the real-time clock rather than reported by the backend,
 * while sounding_ also covers one-shots and decides whether stops and parameter changes are
 * forwarded.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/audio_backend.h"
#include "platform/audio/detail/audio_clock.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

AudioPlay make_play(const AudioSource& source, const AudioClip& clip, AudioPlay::Kind kind, float volume) {
    AudioPlay play;
    play.kind = kind;
    // This is a view into the clip's name, so the clip must outlive the backend call that receives
    // the result.
    play.clip = clip.name;
    play.clip_length_seconds = clip.length_seconds;
    play.pitch = source.pitch();
    play.volume = volume;
    play.loop = kind == AudioPlay::Kind::clip && source.loop();
    play.game_time = detail::audio_game_time();
    play.frame = detail::audio_frame();
    play.position = source.transform().position();
    return play;
}

}  // namespace

void AudioSource::play_one_shot(const AudioClip& clip, float volume_scale) {
    if (clip.empty() || !is_active_and_enabled()) return;
    // A negative scale becomes silence and a non-finite one counts as 1.
    const float scale = std::isfinite(volume_scale) ? std::max(volume_scale, 0.0f) : 1.0f;
    sounding_ = true;
    audio_backend().play(*this, make_play(*this, clip, AudioPlay::Kind::one_shot, volume_ * scale));
}

void AudioSource::play() {
    if (clip_.empty() || !is_active_and_enabled()) return;
    playing_ = true;
    // The sign of the pitch does not affect duration: a 3 second clip at pitch 1.5 or -1.5 ends
    // after 2 seconds. Zero speed would divide by zero, so it is treated as endless, like a loop.
    const double speed = std::abs(static_cast<double>(pitch_));
    if (loop_ || speed == 0.0) {
        ends_at_ = std::numeric_limits<double>::infinity();
    } else {
        ends_at_ = detail::audio_real_time() + static_cast<double>(clip_.length_seconds) / speed;
    }
    sounding_ = true;
    audio_backend().play(*this, make_play(*this, clip_, AudioPlay::Kind::clip, volume_));
}

void AudioSource::stop() {
    const bool was_sounding = sounding_;
    playing_ = false;
    sounding_ = false;
    // The backend is told just when something was played since the last stop, so disabling a
    // silent source sends nothing.
    if (was_sounding) audio_backend().stop(*this);
}

bool AudioSource::is_playing() const {
    return playing_ && detail::audio_real_time() < ends_at_;
}

void AudioSource::set_pitch(float pitch) {
    if (!std::isfinite(pitch) || pitch == pitch_) return;
    pitch_ = pitch;
    notify_parameters();
}

void AudioSource::set_volume(float volume) {
    // A non-finite volume falls back to the current one, so the next line returns without
    // notifying.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
    if (clamped == volume_) return;
    volume_ = clamped;
    notify_parameters();
}

void AudioSource::notify_parameters() {
    if (sounding_) audio_backend().set_parameters(*this, pitch_, volume_);
}

void AudioSource::on_enable() {
    // This goes before play so that the backend can prepare for a source that starts on enable.
    audio_backend().source_enabled(*this);
    if (play_on_awake_) play();
}

void AudioSource::on_disable() {
    stop();
}

void AudioSource::on_destroy() {
    audio_backend().source_destroyed(*this);
}

}  // namespace platform
