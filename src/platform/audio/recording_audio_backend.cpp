/*
 * Turns play and stop requests into AudioRecord entries that go through add(), which bounds the
 * list, while parameter changes are only counted. A record's names are views into names_, which
 * the backend only adds to, so dropping or clearing records leaves other views valid. Copies of
 * records must not have their names read once the backend is gone.
 */
#include "platform/audio/recording_audio_backend.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/audio/detail/audio_clock.h"
#include "platform/core/transform.h"

namespace platform {

// The floor of 2 keeps limit_ / 2 at 1 or more, so add() frees a slot whenever the list is full.
RecordingAudioBackend::RecordingAudioBackend(std::size_t record_limit)
    : limit_(std::max<std::size_t>(record_limit, 2)) {
    records_.reserve(std::min<std::size_t>(limit_, 4096));
}

// The transparent hash looks the view up without building a string; only a new name allocates. Set
// nodes stay put on rehash, so the returned view holds.
std::string_view RecordingAudioBackend::kept(std::string_view name) {
    auto found = names_.find(name);
    if (found == names_.end()) found = names_.emplace(name).first;
    return *found;
}

void RecordingAudioBackend::clip_named(std::string_view clip) {
    if (!clip.empty()) kept(clip);
}

void RecordingAudioBackend::source_enabled(const AudioSource& source) {
    kept(source.name());
}

void RecordingAudioBackend::play(const AudioSource& source, const AudioPlay& play) {
    AudioRecord record;
    record.kind = play.kind == AudioPlay::Kind::clip ? AudioRecord::Kind::clip : AudioRecord::Kind::one_shot;
    record.source = const_cast<AudioSource*>(&source);
    record.object = &source.game_object();
    record.object_name = kept(source.name());
    record.clip = kept(play.clip);
    record.game_time = play.game_time;
    record.frame = play.frame;
    record.pitch = play.pitch;
    record.volume = play.volume;
    record.loop = play.loop;
    record.position = play.position;
    add(std::move(record));
}

void RecordingAudioBackend::stop(const AudioSource& source) {
    AudioRecord record;
    record.kind = AudioRecord::Kind::stop;
    record.source = const_cast<AudioSource*>(&source);
    record.object = &source.game_object();
    record.object_name = kept(source.name());
    // A stop brings no AudioPlay with it, so time and frame are read from the engine clock, which
    // gives 0 when no engine is current.
    record.game_time = detail::audio_game_time();
    record.frame = detail::audio_frame();
    record.pitch = source.pitch();
    record.volume = source.volume();
    record.position = source.transform().position();
    add(std::move(record));
}

void RecordingAudioBackend::set_parameters(const AudioSource&, float, float) {
    ++parameter_updates_;
}

std::vector<AudioRecord> RecordingAudioBackend::plays_of(std::string_view clip) const {
    std::vector<AudioRecord> out;
    for (const AudioRecord& record : records_) {
        if (record.kind != AudioRecord::Kind::stop && record.clip == clip) out.push_back(record);
    }
    return out;
}

int RecordingAudioBackend::play_count(std::string_view clip) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AudioRecord& record) {
        return record.kind != AudioRecord::Kind::stop && record.clip == clip;
    }));
}

// names_ is left alone, so views in records copied out earlier stay valid and known names need no
// new allocation.
void RecordingAudioBackend::clear() {
    records_.clear();
    total_ = 0;
    parameter_updates_ = 0;
}

void RecordingAudioBackend::add(AudioRecord record) {
    if (records_.size() >= limit_) {
        // Dropping half at once spares shifting the whole list on each later call. With a limit of
        // 5, a full list loses its 2 oldest, and the push leaves 4.
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(limit_ / 2));
    }
    records_.push_back(std::move(record));
    ++total_;
}

}  // namespace platform
