#pragma once
// A hand-written list of timed input events for headless runs, tests and bots (--input-script FILE).
// One event per line; '#' starts a comment; blank lines are ignored. Each line is
//
//     WHEN  ACTION  ARGUMENTS
//
// WHEN is a frame number (0 = before the first frame), or seconds with an "s" suffix (2.5s = frame
// 150 at the fixed 60 frames per second of headless runs). A leading "+" counts from the previous
// line's time ("+3s"). Times must not go backwards. Events of one frame apply in file order, before
// that frame runs.
//
// ACTION and ARGUMENTS (names with spaces in double quotes):
//     axis NAME VALUE      set a virtual axis, VALUE in [-1, 1]     axis "Mouse X" 0.5
//     press NAME           hold a virtual button down               press Run
//     release NAME         let it go                                release Run
//     key NAME             hold a key down                          key C
//     key_up NAME          let it go                                key_up C
//     touch move|look X Y  hold the on-screen stick at (X, Y)       touch move 0 1
//     lift move|look       take the finger off the stick            lift move
//
// A stick touch drives the stick whose parent is named "Move" (move) or contains "Rotate" (look),
// exactly as a finger would: the stick writes its axes and the joystick flags. A scene without such a
// stick gets the axes ("Horizontal"/"Vertical" or "Mouse X"/"Mouse Y") and the flag written directly.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class Engine;

struct InputScriptEvent {
    enum class Kind { axis, press, release, key, key_up, touch, lift };
    enum class Stick { move, look };
    long frame = 0;
    Kind kind = Kind::axis;
    std::string name;  // axis, button or key
    Stick stick = Stick::move;
    Vec2 value{0.0f};  // axis: x; touch: the stick's deflection
    int line = 0;
};

class InputScript {
public:
    static constexpr std::size_t k_max_file_bytes = 1 << 20;
    static constexpr int k_frames_per_second = 60;

    InputScript() = default;
    explicit InputScript(std::vector<InputScriptEvent> events) : events_(std::move(events)) {}

    // Applies every event due by the engine's current frame count (counted from `start_at`), in
    // order. Call it before each engine step; the writes take effect when that frame begins.
    void apply_due(Engine& engine);
    // Counts the script's frames from the engine's current frame count (a scene reloaded mid-run).
    void start_at(const Engine& engine);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<InputScriptEvent>& events() const { return events_; }
    long last_frame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    void apply(Engine& engine, const InputScriptEvent& event);
    std::vector<InputScriptEvent> events_;
    std::size_t next_ = 0;
    long start_frame_ = 0;
};

struct InputScriptLoad {
    std::optional<InputScript> script;
    std::string error;  // "FILE:LINE: what is wrong", empty on success
    explicit operator bool() const { return script.has_value(); }
};

// `source_name` (the file's path) starts every error message.
InputScriptLoad parse_input_script(std::string_view text, std::string_view source_name);
InputScriptLoad load_input_script(const std::string& path);

}  // namespace platform
