#pragma once
// The sound card as the engine's audio backend: audio sources' one-shots and clips are mixed from
// synthesised clips (synthesised_clips.h) and played through SDL. Windowed runs only: headless runs
// keep the recording backend and mix nothing. Without an audio device open() fails and the game runs
// silently.

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace frontend {

class AudioMixer;

class AudioOutput final : public platform::AudioBackend {
public:
    AudioOutput();
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device and installs this as the engine's backend; false with the reason.
    bool open(std::string& error);
    // Uninstalls (restoring the previous backend) and closes the device; the destructor does it too.
    void close();
    bool is_open() const { return device_ != 0; }
    int sounding_voices() const;

    void play(const platform::AudioSource& source, const platform::AudioPlay& play) override;
    void stop(const platform::AudioSource& source) override;
    void set_parameters(const platform::AudioSource& source, float pitch, float volume) override;
    void source_destroyed(const platform::AudioSource& source) override;

private:
    static void fill(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    platform::AudioBackend* previous_ = nullptr;
    bool installed_ = false;
};

}  // namespace frontend
