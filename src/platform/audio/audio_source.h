#pragma once
// A sound emitter on an object: its own clip (looping or not) and any number of overlapping
// one-shots. Sounds go to the audio backend in use (audio_backend.h).
//
// A source that is disabled or on an inactive object plays nothing: play() and play_one_shot() are
// ignored there, so a switched-off engine sound also silences what the game gates on it. Disabling
// or deactivating a playing source stops it; enabling it again does not resume (unless
// play_on_awake, which starts the clip at every enabling, as a looping engine sound expects).
//
// Clip playback runs in real time: a clip plays for its length divided by the pitch at play(), also
// while the game is frozen or slowed.

#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

class AudioSource : public Behaviour {
    BOROUGH_COMPONENT(AudioSource)
public:
    // Plays `clip` once, over whatever this source is already playing. volume_scale >= 0 multiplies
    // the source's volume. An empty clip plays nothing.
    void play_one_shot(const AudioClip& clip, float volume_scale = 1.0f);
    // Starts this source's clip from the beginning (restarting it if it plays).
    void play();
    // Stops the clip and the one-shots still sounding.
    void stop();
    // The source's own clip only: one-shots are fire-and-forget.
    bool is_playing() const;

    const AudioClip& clip() const { return clip_; }
    void set_clip(AudioClip clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool play_on_awake() const { return play_on_awake_; }
    void set_play_on_awake(bool play) { play_on_awake_ = play; }
    float pitch() const { return pitch_; }
    // A non-finite pitch is ignored (the previous one stays). Any finite value is kept; the output
    // backend limits what it can play.
    void set_pitch(float pitch);
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void set_volume(float volume);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    static void declare(auto& t) {
        t.field("clip", &AudioSource::clip_);
        t.field("loop", &AudioSource::loop_);
        t.field("play_on_awake", &AudioSource::play_on_awake_);
        t.field("pitch", &AudioSource::pitch_);
        t.field("volume", &AudioSource::volume_);
        t.operation("Play", &AudioSource::play);
        t.operation("Stop", &AudioSource::stop);
    }

private:
    void notify_parameters();

    AudioClip clip_;
    bool loop_ = false;
    bool play_on_awake_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;

    bool playing_ = false;
    double ends_at_ = 0.0;   // unscaled engine time; +infinity while looping or at pitch 0
    bool sounding_ = false;  // anything sent to the backend since the last stop
};

}  // namespace platform
