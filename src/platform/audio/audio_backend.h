#pragma once
// Where audio sources send their sounds. The real output (mixing to the sound card) implements this
// in the frontend; without one, sounds go to a recording backend, so a headless run mixes nothing and
// tests can read what played.

#include <cstdint>
#include <string_view>

#include "platform/math/types.h"

namespace platform {

class AudioSource;

struct AudioPlay {
    enum class Kind { one_shot, clip };
    Kind kind = Kind::one_shot;
    std::string_view clip;  // the clip's name, valid during the call (a backend copies what it keeps)
    float clip_length_seconds = 0.0f;
    float pitch = 1.0f;
    float volume = 1.0f;     // the source's volume times a one-shot's scale
    bool loop = false;       // clip plays only
    double game_time = 0.0;  // scaled engine time of the call
    std::int64_t frame = 0;
    Vec3 position{0.0f};  // the source's world position at the call
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Main thread. One-shots overlap each other and the source's clip.
    virtual void play(const AudioSource& source, const AudioPlay& play) = 0;
    // Stops the source's clip and its one-shots still sounding.
    virtual void stop(const AudioSource& source) = 0;
    // Pitch or volume of a sounding source changed (an engine sound follows the car's speed).
    virtual void set_parameters(const AudioSource& source, float pitch, float volume) = 0;
    // The source is going away: forget it.
    virtual void source_destroyed(const AudioSource& /*source*/) {}
    // Scene data named this clip (while loading), or this source was switched on: a backend may get
    // ready for their first play here, so that play does no set-up work in the middle of a frame.
    virtual void clip_named(std::string_view /*clip*/) {}
    virtual void source_enabled(const AudioSource& /*source*/) {}
};

// The backend in use: the installed one, or the process-wide default recording backend.
AudioBackend& audio_backend();
// Installs `backend` (nullptr restores the default); returns the previously installed one (nullptr
// for the default). The caller keeps ownership and keeps it alive while installed.
AudioBackend* set_audio_backend(AudioBackend* backend);

}  // namespace platform
