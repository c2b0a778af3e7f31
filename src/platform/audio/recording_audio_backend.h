#pragma once
// An audio backend that plays nothing and remembers what was asked: which clip, on which object, when
// (engine game time and frame), with what pitch and volume. The default backend of headless runs and
// the one tests read. Keeps the most recent records only, so a long headless run stays bounded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace platform {

struct AudioRecord {
    enum class Kind { one_shot, clip, stop };
    Kind kind = Kind::one_shot;
    Ref<AudioSource> source;
    Ref<GameObject> object;
    // Names are kept once per backend, so recording a play touches the heap only for a new name.
    std::string_view object_name;
    std::string_view clip;  // empty for stops
    double game_time = 0.0;
    std::int64_t frame = 0;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    Vec3 position{0.0f};
};

class RecordingAudioBackend final : public AudioBackend {
public:
    // At least 2 records are kept; past the limit the oldest half is dropped.
    explicit RecordingAudioBackend(std::size_t record_limit = 4096);

    void play(const AudioSource& source, const AudioPlay& play) override;
    void stop(const AudioSource& source) override;
    void set_parameters(const AudioSource& source, float pitch, float volume) override;
    // Keep the names now, so the first play records without touching the heap.
    void clip_named(std::string_view clip) override;
    void source_enabled(const AudioSource& source) override;

    const std::vector<AudioRecord>& records() const { return records_; }
    // Plays (one-shots and clips) of `clip` among the kept records.
    std::vector<AudioRecord> plays_of(std::string_view clip) const;
    int play_count(std::string_view clip) const;
    // Every play and stop since creation or clear(), including dropped ones.
    std::uint64_t total_records() const { return total_; }
    std::uint64_t parameter_updates() const { return parameter_updates_; }
    void clear();

private:
    void add(AudioRecord record);
    std::string_view kept(std::string_view name);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;  // nodes: views into them stay valid
    std::size_t limit_;
    std::vector<AudioRecord> records_;
    std::uint64_t total_ = 0;
    std::uint64_t parameter_updates_ = 0;
};

}  // namespace platform
