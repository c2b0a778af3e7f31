/*
 * Runs the engine without a window, one fixed or replayed frame at a time. In each frame the
 * replay's writes come first, then the driver's, then the recorder closes the frame, the engine
 * steps, and the driver looks at the result. Inputs must be in place before the step that is to
 * see them.
 */
#include "app/headless_run.h"

#include <cstdio>
#include <memory>

namespace app {

void print_summary(const char* label, const platform::Engine& engine) {
    const platform::TimeState& t = engine.time();
    std::printf("%s scene=%s frame=%lld game_time=%.2f objects=%zu behaviours=%zu invokes=%zu routines=%d\n",
                label, engine.scene().name().c_str(), static_cast<long long>(t.frame_count), t.time,
                engine.scene().object_count(), engine.behaviour_count(), engine.pending_invokes().size(),
                engine.running_routine_count());
}

int run_headless(platform::Engine& engine, platform::UiSystem* ui, RunDriver& driver,
                 const HeadlessOptions& options) {
    constexpr float k_frame = 1.0f / 60.0f;
    platform::EngineInputWriter engine_writer(engine, ui);
    std::unique_ptr<frontend::RecordingWriter> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<frontend::RecordingWriter>(engine_writer, options.record);
        if (!recorder->ok()) {
            std::fprintf(stderr, "borough: cannot create the recording %s\n", options.record.c_str());
            return 1;
        }
        recorder->write_header(options.header);
    }
    // The recorder wraps engine_writer, so while recording, the driver's writes go through it on
    // their way to the engine.
    platform::InputWriter& writer = recorder ? static_cast<platform::InputWriter&>(*recorder) : engine_writer;
    frontend::InputReplay replay;
    std::string error;
    const bool replaying = !options.replay.empty();
    if (replaying && !replay.open(options.replay, error)) {
        std::fprintf(stderr, "borough: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    // Runs once before the first step, so the driver also sees the scene as loaded. A failure sets
    // the exit status but does not stop the run.
    if (!driver.after_frame(engine, error)) {
        std::fprintf(stderr, "borough: %s\n", error.c_str());
        status = 1;
    }
    double next_report = 1.0;
    for (long i = 0; options.frames < 0 || i < options.frames; ++i) {
        engine_writer.begin_frame();
        float dt = k_frame;
        if (replaying) {
            // False with an empty error is the normal end of a recording; with a message it is a
            // failure. Both still reach the final summary.
            if (!replay.next_frame(engine_writer, dt, error)) {
                if (!error.empty()) {
                    std::fprintf(stderr, "borough: %s\n", error.c_str());
                    status = 1;
                }
                break;
            }
        }
        if (!driver.before_frame(engine, writer, error)) {
            std::fprintf(stderr, "borough: %s\n", error.c_str());
            status = 2;
            break;
        }
        // Takes the same `dt` as the step below, so a replay can repeat this frame's length.
        if (recorder) recorder->end_frame(dt);
        engine.step(dt);
        if (!driver.after_frame(engine, error)) {
            std::fprintf(stderr, "borough: %s\n", error.c_str());
            status = 1;
        }
        // Sixty steps of 1/60 s may add up to slightly less than 1.0, and the small tolerance
        // keeps that report on frame 60. The loop prints several lines when one long replayed
        // frame crosses more than one second.
        while (engine.time().time + 1e-6 >= next_report) {
            print_summary("second", engine);
            next_report += 1.0;
        }
    }
    print_summary("final", engine);
    std::fflush(stdout);
    return status;
}

}  // namespace app
