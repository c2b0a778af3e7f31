/*
 * Plays clips through a fixed pool of voices and sums them into interleaved stereo. play() fills a
 * voice, stop() and set_parameters() find it again by owner, and mix() moves each busy voice along
 * and frees it when a clip that does not loop runs out. A voice is busy exactly while its clip
 * pointer is set; that pointer aims into clips_, which must therefore stay unchanged after the
 * constructor.
 */
#include "frontend/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// Below this the sound is inaudible anyway; above it the clip would skip most of its samples.
constexpr float k_min_pitch = 0.05f, k_max_pitch = 4.0f;

}  // namespace

// Clamping keeps the divisor in step_for() above zero.
AudioMixer::AudioMixer(int sample_rate) : rate_(std::clamp(sample_rate, 8000, 192000)) {
    for (std::size_t k = 0; k < k_clip_kind_count; ++k)
        clips_[k] = synthesise_clip(static_cast<ClipKind>(k), k_clip_sample_rate);
}

float AudioMixer::step_for(float pitch) const {
    // A NaN would pass through the clamp and spoil the voice's position for good, so it counts as
    // normal pitch.
    if (!std::isfinite(pitch)) pitch = 1.0f;
    // A negative pitch (a car reversing) plays forwards at the same speed.
    pitch = std::clamp(std::fabs(pitch), k_min_pitch, k_max_pitch);
    // At pitch 1, an output rate twice the clip rate gives a step of 0.5.
    return pitch * static_cast<float>(k_clip_sample_rate) / static_cast<float>(rate_);
}

// Never null: with no idle voice it gives up the one with the lowest play number, even a looping
// one.
AudioMixer::Voice* AudioMixer::free_voice() {
    Voice* oldest = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.clip) return &v;
        if (v.started < oldest->started) oldest = &v;
    }
    return oldest;
}

void AudioMixer::play(const void* owner, std::string_view clip_name, bool own_clip, bool loop, float pitch,
                      float volume) {
    Voice* voice = nullptr;
    // Reusing the voice here keeps each owner to one voice marked own_clip.
    if (own_clip) {
        for (Voice& v : voices_) {
            if (v.clip && v.own_clip && v.owner == owner) voice = &v;
        }
    }
    if (!voice) voice = free_voice();
    const auto kind = static_cast<std::size_t>(classify_clip(clip_name));
    *voice = Voice{owner,
                   &clips_[kind],
                   0.0,
                   step_for(pitch),
                   std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f,
                   own_clip,
                   loop,
                   ++plays_};
}

void AudioMixer::stop(const void* owner) {
    for (Voice& v : voices_) {
        // Ends the owner's one-shots too, whereas set_parameters() leaves those alone.
        if (v.owner == owner) v = Voice{};
    }
}

void AudioMixer::set_parameters(const void* owner, float pitch, float volume) {
    for (Voice& v : voices_) {
        if (!v.clip || v.owner != owner || !v.own_clip) continue;
        v.step = step_for(pitch);
        v.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    }
}

int AudioMixer::sounding_voices() const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.clip ? 1 : 0;
    return n;
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& clip = *v.clip;
        const double length = static_cast<double>(clip.size());
        for (int i = 0; i < frames; ++i) {
            // Tested before the read so the index stays inside the clip. A loop keeps its
            // overshoot: in a clip of 1000 samples, position 1002.5 goes on at 2.5.
            if (v.position >= length) {
                if (!v.loop) {
                    v = Voice{};
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            // The fraction is dropped for the read but kept in the position, so a step of 0.5
            // plays each sample twice.
            const auto at = static_cast<std::size_t>(v.position);
            const float sample = clip[at] * v.volume;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            v.position += v.step;
        }
    }
    // Many loud voices at once: a soft limit instead of wrapping round.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::tanh(out[i]);
}

}  // namespace frontend
