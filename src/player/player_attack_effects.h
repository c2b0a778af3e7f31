#pragma once
// What the player's blows and shots share: an impact or fire sound played once on one of the player's
// sources, and the wanted level raised when an attack crosses the line.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "traffic/wanted_level.h"

namespace player {

inline void play_once(const platform::Ref<platform::AudioSource>& source, const platform::AudioClip& clip) {
    if (platform::AudioSource* s = source.get(); s && !clip.empty()) s->play_one_shot(clip);
}

inline void raise_wanted_level() {
    traffic::report_wanted_offence();
}

}  // namespace player
