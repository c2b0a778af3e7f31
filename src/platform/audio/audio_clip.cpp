/*
 * Holds the process-wide clip catalogue; lookups return copies, so replacing or clearing entries
 * later does not change clips already handed out.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <functional>
#include <map>

namespace platform {
namespace {

std::map<std::string, AudioClip, std::less<>>& catalogue() {
    static std::map<std::string, AudioClip, std::less<>> clips;
    return clips;
}

}  // namespace

void register_audio_clip(const AudioClip& clip) {
    if (clip.empty()) return;
    AudioClip stored = clip;
    // NaN compares false with everything, so the sign test alone would let it through; the finite
    // test catches it and infinity.
    if (!std::isfinite(stored.length_seconds) || stored.length_seconds < 0.0f) stored.length_seconds = 0.0f;
    catalogue().insert_or_assign(stored.name, std::move(stored));
}

std::optional<AudioClip> find_audio_clip(std::string_view name) {
    const auto& clips = catalogue();
    const auto it = clips.find(name);
    if (it == clips.end()) return std::nullopt;
    return it->second;
}

void clear_audio_clips() {
    catalogue().clear();
}

}  // namespace platform
