/*
 * Applies due script events ahead of a frame and writes a state dump after a listed one. The
 * position in the increasing dump list only moves forward, so frames must be reported in rising
 * order.
 */
#include "app/run_driver.h"

#include "app/state_dump.h"

namespace app {

std::string RunDriver::frame_dump_path(const std::string& dump, long frame) {
    constexpr std::string_view k_suffix = ".json";
    std::string stem = dump;
    // The strict size test leaves a bare ".json" whole, giving ".json-60.json".
    if (stem.size() > k_suffix.size() &&
        stem.compare(stem.size() - k_suffix.size(), k_suffix.size(), k_suffix) == 0)
        stem.resize(stem.size() - k_suffix.size());
    return stem + "-" + std::to_string(frame) + ".json";
}

bool RunDriver::before_frame(platform::Engine& engine, platform::InputWriter& writer, std::string& error) {
    return !script_ || script_->apply_due(engine, writer, error);
}

bool RunDriver::after_frame(const platform::Engine& engine, std::string& error) {
    const long frame = static_cast<long>(engine.time().frame_count);
    while (next_dump_ < dump_at_.size() && dump_at_[next_dump_] < frame)
        ++next_dump_;  // frames already behind (a dump list starting before a replay's first frame)
    if (next_dump_ >= dump_at_.size() || dump_at_[next_dump_] != frame) return true;
    // Advancing before the write means a failed dump isn't retried.
    ++next_dump_;
    return write_state_dump(engine, frame_dump_path(dump_, frame), error);
}

}  // namespace app
