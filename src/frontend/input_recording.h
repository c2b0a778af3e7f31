#pragma once
// --record FILE / --replay FILE: every write the devices make into the game, one JSON line per frame:
//   {"dt":0.016667,"ops":[["axis","Horizontal",0.5],["press","Jump"],["down",1,120.0,80.0],...]}
// Replaying feeds the same writes before the same frames with the same frame times, so a run repeats.
// Op names: axis, press, release, key_down, key_up, down, move, up, cancel, hold, let_go.
//
// The first line says what else the run needs to repeat (recordings without it replay as before):
//   {"recording":1,"seed":12345,"scene":"first","screen":[1280,720],"touch_scale":1.0,"data":"run.jsonl.data"}

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "frontend/input_writer.h"

namespace frontend {

struct RecordingHeader {
    std::uint32_t seed = 0;   // the game's random generator and the wall clock's millisecond field
    std::string scene;        // the scene (or scene file) the run started in
    int screen_width = 1280;  // pixels the pointer positions were written in
    int screen_height = 720;
    float touch_scale = 1.0f;  // the on-screen controls' size factor (moves the sticks and buttons)
    std::string data;          // folder beside the recording with the saved data the run started from
};

// The header of the recording at `path`; nothing (and `error` empty) for a recording without one,
// nothing with the reason in `error` when the file cannot be read or the header is malformed.
std::optional<RecordingHeader> read_recording_header(const std::string& path, std::string& error);

class RecordingWriter final : public InputWriter {
public:
    // Writes through to `inner` and records into `path`; ok() is false (and one line logged) if the file
    // cannot be created.
    RecordingWriter(InputWriter& inner, const std::string& path);
    bool ok() const { return static_cast<bool>(out_); }
    // Writes the header line; call before the first frame.
    void write_header(const RecordingHeader& header);
    // Closes the frame's line; call just before the engine's frame with its real frame time.
    void end_frame(float frame_seconds);

    void set_axis(std::string_view name, float value) override;
    void press(std::string_view name) override;
    void release(std::string_view name) override;
    void press_key(std::string_view name) override;
    void release_key(std::string_view name) override;
    void pointer_down(int id, platform::Vec2 position) override;
    void pointer_move(int id, platform::Vec2 position) override;
    void pointer_up(int id, platform::Vec2 position) override;
    void cancel_pointers() override;
    void hold_stick(StickRole role, platform::Vec2 value) override;
    void release_stick(StickRole role) override;
    bool over_ui(platform::Vec2 position) const override { return inner_.over_ui(position); }

private:
    InputWriter& inner_;
    std::ofstream out_;
    nlohmann::json ops_ = nlohmann::json::array();
};

// A recording replayed on a screen of another size: pointer positions are stretched from the recorded
// screen to this one, so they land on the same controls; every other write passes as it is.
class ScreenScaledWriter final : public InputWriter {
public:
    ScreenScaledWriter(InputWriter& inner, platform::Vec2 scale) : inner_(inner), scale_(scale) {}
    void set_axis(std::string_view name, float value) override { inner_.set_axis(name, value); }
    void press(std::string_view name) override { inner_.press(name); }
    void release(std::string_view name) override { inner_.release(name); }
    void press_key(std::string_view name) override { inner_.press_key(name); }
    void release_key(std::string_view name) override { inner_.release_key(name); }
    void pointer_down(int id, platform::Vec2 p) override { inner_.pointer_down(id, p * scale_); }
    void pointer_move(int id, platform::Vec2 p) override { inner_.pointer_move(id, p * scale_); }
    void pointer_up(int id, platform::Vec2 p) override { inner_.pointer_up(id, p * scale_); }
    void cancel_pointers() override { inner_.cancel_pointers(); }
    void hold_stick(StickRole role, platform::Vec2 value) override { inner_.hold_stick(role, value); }
    void release_stick(StickRole role) override { inner_.release_stick(role); }
    bool over_ui(platform::Vec2 p) const override { return inner_.over_ui(p * scale_); }

private:
    InputWriter& inner_;
    platform::Vec2 scale_;
};

class InputReplay {
public:
    // False, with the reason (file name and line) in `error`, when the file cannot be read.
    bool open(const std::string& path, std::string& error);
    // Applies the next frame's writes and gives its frame time; false at the end of the recording or at
    // a malformed line (`error` names the file and line; the writes of that line are not applied).
    bool next_frame(InputWriter& writer, float& frame_seconds, std::string& error);
    int line_number() const { return line_; }

private:
    std::string path_;
    std::ifstream in_;
    int line_ = 0;
};

}  // namespace frontend
