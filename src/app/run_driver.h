#pragma once
// What drives and watches a run frame by frame, the same in every mode (headless, window, offscreen
// screenshot): the input script's events and the dumps at chosen frames.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input_script/input_script.h"
#include "platform/input_script/input_writer.h"

namespace app {

class RunDriver {
public:
    // `script` may be null; `dump_at` lists increasing frames to dump at into frame_dump_path(dump, F).
    RunDriver(platform::InputScript* script, std::string dump, std::vector<long> dump_at)
        : script_(script), dump_(std::move(dump)), dump_at_(std::move(dump_at)) {}

    // Before each engine frame: the script's events due now, through `writer`. False with the reason
    // (FILE:LINE) when the script cannot go on.
    bool before_frame(platform::Engine& engine, platform::InputWriter& writer, std::string& error);
    // After each engine frame (and once before the first, for frame 0): the dump of a listed frame.
    bool after_frame(const platform::Engine& engine, std::string& error);

    // "out.json" and 60 -> "out-60.json" (beside it); a name without ".json" gets "-60.json".
    static std::string frame_dump_path(const std::string& dump, long frame);

private:
    platform::InputScript* script_;
    std::string dump_;
    std::vector<long> dump_at_;
    std::size_t next_dump_ = 0;
};

}  // namespace app
