/*
 * Connects clip fields to the field visitor through a small adapter that reads and sets the clip
 * by name.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_backend.h"

namespace platform {
namespace {

class AudioClipAccess final : public AssetField {
public:
    explicit AudioClipAccess(AudioClip& clip) : clip_(clip) {}
    std::string_view asset_kind() const override { return "audio clip"; }
    std::string name() const override { return clip_.name; }
    // Accepts every name. The catalogue entry is copied, so registering a clip later does not
    // update fields already set.
    bool set_by_name(std::string_view name) override {
        if (std::optional<AudioClip> known = find_audio_clip(name)) {
            clip_ = *known;
        } else {
            clip_ = AudioClip{std::string(name), 0.0f};
        }
        audio_backend().clip_named(clip_.name);
        return true;
    }

private:
    AudioClip& clip_;
};

}  // namespace

void FieldVisit<AudioClip>::visit(std::string_view name, AudioClip& value, FieldVisitor& visitor) {
    // The adapter lives on the stack and refers to the field, so a visitor must not keep it after
    // visit_asset returns.
    AudioClipAccess access(value);
    visitor.visit_asset(name, access);
}

}  // namespace platform
