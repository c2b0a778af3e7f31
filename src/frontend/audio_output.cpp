/*
 * Carries the engine's audio calls to an AudioMixer and lets an SDL device pull the mixed sound
 * out through fill(). The mixer's voices are shared with SDL's audio thread, so each use outside
 * the callback holds a DeviceLock. open() sets up the mixer, the device and the backend
 * registration in that order, and close() takes them down in reverse.
 */
#include "frontend/audio_output.h"

#include <SDL.h>

#include "frontend/audio_mixer.h"
#include "platform/audio/audio_source.h"

namespace frontend {
namespace {

// Locks the device's callback out while the main thread changes the voices.
class DeviceLock {
public:
    explicit DeviceLock(unsigned device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    // A copy would unlock the device a second time.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    unsigned device_;
};

}  // namespace

AudioOutput::AudioOutput() = default;
// The engine and the device both hold a pointer to this object, so both must let go before its
// members are destroyed.
AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open(std::string& error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a shot sounds with the muzzle flash
    want.callback = &AudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device converts to whatever the card wants; we always mix stereo floats.
    mixer_ = std::make_unique<AudioMixer>(want.freq);
    // The last 0 allows no change to the requested format, so fill() can count on stereo floats at
    // the mixer's rate. The mixer is made first because the callback uses it unchecked.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = std::string("no audio device: ") + SDL_GetError();
        mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    previous_ = platform::set_audio_backend(this);
    installed_ = true;
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (installed_) {
        platform::set_audio_backend(previous_);
        installed_ = false;
    }
    if (!device_) return;
    // Once this returns the callback no longer runs, so only then may the mixer go.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOutput::sounding_voices() const {
    if (!mixer_) return 0;
    DeviceLock lock(device_);
    return mixer_->sounding_voices();
}

void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // A frame is two floats, 8 bytes, so 4096 bytes make 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    // Takes no lock, since SDL already holds the device lock during the callback.
    output->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::play(const platform::AudioSource& source, const platform::AudioPlay& play) {
    if (!mixer_) return;
    DeviceLock lock(device_);
    const bool own_clip = play.kind == platform::AudioPlay::Kind::clip;
    // The source's address serves as the owner key. A one-shot never loops, even with play.loop
    // set.
    mixer_->play(&source, play.clip, own_clip, own_clip && play.loop, play.pitch, play.volume);
}

void AudioOutput::stop(const platform::AudioSource& source) {
    if (!mixer_) return;
    DeviceLock lock(device_);
    mixer_->stop(&source);
}

void AudioOutput::set_parameters(const platform::AudioSource& source, float pitch, float volume) {
    if (!mixer_) return;
    DeviceLock lock(device_);
    mixer_->set_parameters(&source, pitch, volume);
}

void AudioOutput::source_destroyed(const platform::AudioSource& source) {
    // A later source could get the same address and would then control the voices left behind.
    stop(source);
}

}  // namespace frontend
