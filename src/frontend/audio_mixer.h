#pragma once
// Mixes the playing sounds into a stereo float buffer. Holds one synthesised clip per kind and a fixed
// set of voices (a one-shot or a source's own clip each); a play with every voice busy takes the
// voice that has played longest. No locking and no allocation after construction: the audio output
// calls mix() from the device's thread under the device lock, and the rest from the main thread under
// the same lock.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/synthesised_clips.h"

namespace frontend {

class AudioMixer {
public:
    static constexpr int k_voices = 32;

    explicit AudioMixer(int sample_rate);

    // `owner` identifies the sound's source (stop and parameter changes find its voices by it). A
    // source's own clip (`own_clip`) replaces the one it already plays; one-shots overlap everything.
    void play(const void* owner, std::string_view clip_name, bool own_clip, bool loop, float pitch,
              float volume);
    void stop(const void* owner);
    // Changes the pitch and volume of the owner's own clip while it sounds (an engine following speed).
    void set_parameters(const void* owner, float pitch, float volume);

    // Adds every voice into `out` (interleaved left, right; `frames` pairs), after clearing it.
    void mix(float* out, int frames);
    int sounding_voices() const;
    int sample_rate() const { return rate_; }

private:
    struct Voice {
        const void* owner = nullptr;
        const std::vector<float>* clip = nullptr;
        double position = 0.0;  // samples into the clip
        float step = 1.0f;      // samples per output sample (pitch x clip rate / output rate)
        float volume = 1.0f;
        bool own_clip = false;
        bool loop = false;
        std::uint64_t started = 0;  // play order, for stealing the oldest voice
    };
    Voice* free_voice();
    float step_for(float pitch) const;

    int rate_;
    std::array<std::vector<float>, k_clip_kind_count> clips_;
    std::array<Voice, k_voices> voices_{};
    std::uint64_t plays_ = 0;
};

}  // namespace frontend
