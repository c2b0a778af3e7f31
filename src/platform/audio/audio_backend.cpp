/*
 * Holds one process-wide backend pointer, where null selects a recording backend built the first
 * time it is needed.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/recording_audio_backend.h"

namespace platform {
namespace {

AudioBackend* installed_backend = nullptr;

RecordingAudioBackend& default_backend() {
    static RecordingAudioBackend backend;
    return backend;
}

}  // namespace

AudioBackend& audio_backend() {
    return installed_backend != nullptr ? *installed_backend : default_backend();
}

AudioBackend* set_audio_backend(AudioBackend* backend) {
    // Returning the old pointer lets a caller install a backend temporarily and restore it
    // afterwards.
    AudioBackend* previous = installed_backend;
    installed_backend = backend;
    return previous;
}

}  // namespace platform
