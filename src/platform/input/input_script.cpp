/*
 * Parses a text script of timed input events and plays it back into an engine's input. Each line
 * passes through split_words, parse_time and parse_event, and the first bad line ends the parse
 * with an error naming the source and line. Playback needs start_at first, to fix the frame that
 * event times count from, and then repeated calls to apply_due, which sends events in script
 * order. Stick events go to a matching on-screen joystick if there is one, and otherwise straight
 * to the axes and joystick flags.
 */
#include "platform/input/input_script.h"

#include <charconv>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/game_files.h"
#include "platform/ui/joystick_flags.h"
#include "platform/ui/touch_joystick.h"

namespace platform {
namespace {

using Kind = InputScriptEvent::Kind;
using Stick = InputScriptEvent::Stick;

// Splits a line into words; double quotes group a name with spaces. False on an unclosed quote.
bool split_words(std::string_view line, std::vector<std::string>& words) {
    // A quote groups only at the start of a word, and "" gives an empty word that parse_event can
    // reject. A # outside quotes ends the line even in the middle of a word: abc#x yields abc.
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            word = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool parse_float(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed, so 1.5x fails, and isfinite turns away inf and nan, which
    // from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Frames or seconds ("12", "1.5s"); relative when prefixed with "+".
bool parse_time(std::string text, long previous, long& frame, std::string& why) {
    bool relative = false;
    if (!text.empty() && text[0] == '+') {
        relative = true;
        text.erase(0, 1);
    }
    long frames = 0;
    if (!text.empty() && text.back() == 's') {
        float seconds = 0.0f;
        // A lone s leaves an empty number and fails here. The upper limit bounds the product that
        // is rounded to frames below.
        if (!parse_float(text.substr(0, text.size() - 1), seconds) || seconds < 0.0f || seconds > 1e7f) {
            why = "bad time '" + text + "' (seconds must be a number >= 0 followed by s)";
            return false;
        }
        frames = std::lround(static_cast<double>(seconds) * InputScript::k_frames_per_second);
    } else {
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, frames);
        if (text.empty() || ec != std::errc() || ptr != end || frames < 0) {
            why = "bad time '" + text + "' (a frame number >= 0, or seconds such as 1.5s)";
            return false;
        }
    }
    // After an event at frame 100, +20 gives 120 and a plain 20 is rejected as going backwards. An
    // equal frame is allowed, so several events can share one and keep their script order.
    frame = relative ? previous + frames : frames;
    if (frame < previous) {
        why = "time goes backwards (frame " + std::to_string(frame) + " after frame " +
              std::to_string(previous) + ")";
        return false;
    }
    return true;
}

bool parse_stick(const std::string& word, Stick& stick) {
    if (word == "move")
        stick = Stick::move;
    else if (word == "look")
        stick = Stick::look;
    else
        return false;
    return true;
}

bool parse_event(const std::vector<std::string>& w, InputScriptEvent& e, std::string& why) {
    const std::string& action = w[1];
    // Needs at least a time and an action in w, or this subtraction wraps; parse_input_script
    // checks that before calling.
    const std::size_t args = w.size() - 2;
    const auto expect = [&](std::size_t n, const char* usage) {
        if (args == n) return true;
        why = "'" + action + "' takes " + usage;
        return false;
    };
    if (action == "axis") {
        if (!expect(2, "a name and a value: axis NAME VALUE")) return false;
        e.kind = Kind::axis;
        e.name = w[2];
        if (!parse_float(w[3], e.value.x) || e.value.x < -1.0f || e.value.x > 1.0f) {
            why = "axis value '" + w[3] + "' must be a number in [-1, 1]";
            return false;
        }
    } else if (action == "press" || action == "release" || action == "key" || action == "key_up") {
        if (!expect(1, "one name")) return false;
        // The name is kept as written; apply adds the key prefix for key and key_up, so press C
        // and key C act on two different controls.
        e.kind = action == "press"     ? Kind::press
                 : action == "release" ? Kind::release
                 : action == "key"     ? Kind::key
                                       : Kind::key_up;
        e.name = w[2];
    } else if (action == "touch") {
        if (!expect(3, "a stick and a deflection: touch move|look X Y")) return false;
        e.kind = Kind::touch;
        if (!parse_stick(w[2], e.stick)) {
            why = "unknown stick '" + w[2] + "' (move or look)";
            return false;
        }
        if (!parse_float(w[3], e.value.x) || !parse_float(w[4], e.value.y) || std::abs(e.value.x) > 1.0f ||
            std::abs(e.value.y) > 1.0f) {
            why = "stick deflection must be two numbers in [-1, 1]";
            return false;
        }
    } else if (action == "lift") {
        if (!expect(1, "a stick: lift move|look")) return false;
        e.kind = Kind::lift;
        if (!parse_stick(w[2], e.stick)) {
            why = "unknown stick '" + w[2] + "' (move or look)";
            return false;
        }
    } else {
        why = "unknown action '" + action + "' (axis, press, release, key, key_up, touch, lift)";
        return false;
    }
    // A quoted empty name passes the word count above, so it is caught here. Touch and lift name a
    // stick instead and leave this field empty.
    if (e.name.empty() && (e.kind != Kind::touch && e.kind != Kind::lift)) {
        why = "empty name";
        return false;
    }
    return true;
}

TouchJoystick* find_stick(Engine& engine, Stick stick) {
    for (const auto& object : engine.scene().objects()) {
        if (!object->active_in_hierarchy()) continue;
        auto* joystick = object->get_component<TouchJoystick>();
        const Transform* parent = object->transform().parent();
        if (!joystick || !joystick->enabled() || !parent) continue;
        const std::string& name = parent->game_object().name();
        // The stick is told apart by its parent object's name: exactly Move for the move stick, or
        // containing Rotate for the look stick. The first active, enabled match in scene order
        // wins.
        if (stick == Stick::move ? name == "Move" : name.find("Rotate") != std::string::npos) return joystick;
    }
    return nullptr;
}

}  // namespace

InputScriptLoad parse_input_script(std::string_view text, std::string_view source_name) {
    InputScriptLoad out;
    std::vector<InputScriptEvent> events;
    std::vector<std::string> words;
    long previous = 0;
    int line_number = 0;
    std::size_t start = 0;
    // The <= lets a last line without a newline, or an empty text, go through the loop once; start
    // then becomes size + 1 and ends it.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++line_number;
        start = end + 1;
        // Returns a copy of out whose script was never filled, since events are handed over only
        // after the last line has parsed. A caller gets the whole script or an error, not a part.
        const auto fail = [&](const std::string& why) {
            out.error = std::string(source_name) + ":" + std::to_string(line_number) + ": " + why;
            return out;
        };
        if (!split_words(line, words)) return fail("unclosed quote");
        if (words.empty()) continue;
        if (words.size() < 2) return fail("expected a time and an action");
        InputScriptEvent event;
        event.line = line_number;
        std::string why;
        if (!parse_time(words[0], previous, event.frame, why)) return fail(why);
        if (!parse_event(words, event, why)) return fail(why);
        // Blank and comment lines skip this, so a relative time counts from the last event rather
        // than the last line.
        previous = event.frame;
        events.push_back(std::move(event));
    }
    // A text with no events still gives a script, an empty one, and no error.
    out.script.emplace(std::move(events));
    return out;
}

InputScriptLoad load_input_script(const std::string& path) {
    const FileRead read = read_file(path, InputScript::k_max_file_bytes);
    if (read.status != FileRead::Status::ok) {
        InputScriptLoad out;
        out.error = path + ": " +
                    (read.status == FileRead::Status::missing ? std::string("no such file")
                     : read.status == FileRead::Status::too_large
                         ? "larger than " + std::to_string(InputScript::k_max_file_bytes) + " bytes"
                         : std::string("cannot be read"));
        return out;
    }
    // The view borrows the bytes held by read, which outlives the parse; the events keep their own
    // copies of the names.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return parse_input_script(text, path);
}

void InputScript::start_at(const Engine& engine) {
    // Calling this again rewinds the script and replays it from the current frame.
    start_frame_ = static_cast<long>(engine.time().frame_count);
    next_ = 0;
}

void InputScript::apply_due(Engine& engine) {
    const long now = static_cast<long>(engine.time().frame_count) - start_frame_;
    // Event frames never decrease in a parsed script, so one cursor is enough. With a start at
    // frame 100, an event at 20 is applied at frame 120, or at the first call after it if that
    // frame was missed.
    while (next_ < events_.size() && events_[next_].frame <= now)
        apply(engine, events_[next_++]);
}

void InputScript::apply(Engine& engine, const InputScriptEvent& e) {
    Input& in = engine.input();
    switch (e.kind) {
        case Kind::axis:
            in.set_axis(e.name, e.value.x);
            return;
        case Kind::press:
            in.press(e.name);
            return;
        case Kind::release:
            in.release(e.name);
            return;
        case Kind::key:
            in.press_key(e.name);
            return;
        case Kind::key_up:
            in.release_key(e.name);
            return;
        case Kind::touch:
        case Kind::lift:
            break;
    }
    const bool touch = e.kind == Kind::touch;
    // Driving the joystick component itself exercises the same object a finger would; the search
    // runs again for each event, so no pointer is kept between frames.
    if (TouchJoystick* stick = find_stick(engine, e.stick)) {
        if (touch)
            stick->hold_from_device(e.value);
        else
            stick->release_from_device();
        return;
    }
    const bool move = e.stick == Stick::move;
    // A lift writes zeros, or the axes would keep the last deflection.
    const Vec2 v = touch ? e.value : Vec2(0.0f);
    in.set_axis(move ? "Horizontal" : "Mouse X", v.x);
    in.set_axis(move ? "Vertical" : "Mouse Y", v.y);
    // The axes alone cannot tell a finger resting at 0 0 from a lifted one, so the touch state is
    // set as well.
    JoystickFlags& flags = joystick_flags();
    (move ? flags.move_joystick_touch : flags.action_joystick_touch) = touch;
}

}  // namespace platform
