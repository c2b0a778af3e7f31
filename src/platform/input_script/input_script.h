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
//     tap X Y              a finger down, and up a frame later, at  tap 640 360
//                          (X, Y) of the 1280x720 reference layout (bottom-left origin, +Y up)
//     click PATH           tap the centre of the button at PATH     click
//     PlayerHud/Stamina_Reward_Panel/Cross
//                          (the object path as the dump prints it)
//
// Axis, button and key names must be ones the game's devices write (control_names.h) or ones the
// scene's on-screen controls use; check_names() says which line names something else. A click whose
// button is missing, not shown or covered when it is due stops the script with an error.
//
// A stick touch drives the stick whose parent is named "Move" (move) or contains "Rotate" (look),
// exactly as a finger would: the stick writes its axes and the joystick flags. A scene without such a
// stick gets the axes ("Horizontal"/"Vertical" or "Mouse X"/"Mouse Y") and the flag written directly.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_script/input_writer.h"
#include "platform/math/types.h"

namespace platform {

class Engine;
class Scene;

struct InputScriptEvent {
    enum class Kind { axis, press, release, key, key_up, touch, lift, tap, click };
    enum class Stick { move, look };
    long frame = 0;
    Kind kind = Kind::axis;
    std::string name;  // axis, button or key; a click's object path
    Stick stick = Stick::move;
    Vec2 value{0.0f};  // axis: x; touch: the stick's deflection; tap: reference-layout position
    int line = 0;
};

class InputScript {
public:
    static constexpr std::size_t k_max_file_bytes = 1 << 20;
    static constexpr int k_frames_per_second = 60;
    static constexpr float k_reference_width = 1280.0f;
    static constexpr float k_reference_height = 720.0f;

    InputScript() = default;
    explicit InputScript(std::vector<InputScriptEvent> events, std::string source_name = "input script")
        : events_(std::move(events)), source_(std::move(source_name)) {}
    InputScript(const InputScript& other) : events_(other.events_), source_(other.source_) {}
    InputScript& operator=(const InputScript& other);
    InputScript(InputScript&&) noexcept = default;
    InputScript& operator=(InputScript&&) noexcept = default;
    ~InputScript();

    // Applies every event due by the engine's current frame count (counted from `start_at`), in
    // order, through `writer`. Call it before each engine step; the writes take effect when that frame
    // begins. False, with "FILE:LINE: what is wrong" in `error`, when a click cannot find its button;
    // the events after it stay unapplied.
    bool apply_due(Engine& engine, InputWriter& writer, std::string& error);
    // The same through a writer of its own into the engine's input and UI (tests and benchmarks);
    // a failed click is logged.
    bool apply_due(Engine& engine);
    // Counts the script's frames from the engine's current frame count (a scene reloaded mid-run).
    void start_at(const Engine& engine);
    bool finished() const { return next_ >= events_.size() && taps_.empty(); }
    const std::vector<InputScriptEvent>& events() const { return events_; }
    long last_frame() const { return events_.empty() ? 0 : events_.back().frame; }
    const std::string& source_name() const { return source_; }

    // "" when every axis, button and key the script names is one the devices write or one of the
    // scene's on-screen controls uses; else "FILE:LINE: unknown button 'run' (buttons: ...)".
    std::string check_names(const Scene& scene) const;

private:
    struct HeldTap {
        long up_frame = 0;
        int pointer = 0;
        Vec2 position{0.0f};
    };
    bool apply(Engine& engine, InputWriter& writer, const InputScriptEvent& event, long now,
               std::string& error);
    void tap(InputWriter& writer, Vec2 screen_position, long now);

    std::vector<InputScriptEvent> events_;
    std::string source_;
    std::size_t next_ = 0;
    long start_frame_ = 0;
    std::vector<HeldTap> taps_;
    int next_pointer_ = 0;
    std::unique_ptr<EngineInputWriter> own_writer_;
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
