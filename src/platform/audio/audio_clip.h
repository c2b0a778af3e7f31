#pragma once
// Audio clips by name. A clip is a small value (name and length) that components hold in fields and
// scene data sets by name; the sound data itself is the output backend's business. The catalogue maps
// names to clips for loaders.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/field_visit.h"

namespace platform {

struct AudioClip {
    std::string name;
    float length_seconds = 0.0f;  // >= 0; 0 for a clip of unknown length (its play() ends at once)

    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// Registers (or replaces) a clip under its name; an empty name is ignored. Negative or non-finite
// lengths are stored as 0.
void register_audio_clip(const AudioClip& clip);
std::optional<AudioClip> find_audio_clip(std::string_view name);
void clear_audio_clips();

// A clip field is set from data by name: a name not in the catalogue keeps the name with an unknown
// length, so a scene can name sounds before any backend has registered them.
template <>
struct FieldVisit<AudioClip> {
    static std::string type_name() { return "AudioClip"; }
    static void visit(std::string_view name, AudioClip& value, FieldVisitor& visitor);
};

}  // namespace platform
