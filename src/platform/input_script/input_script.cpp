/*
 * Turns the text of an input script into timed events and plays them against a running engine.
 * Parsing goes line by line: a line is split into words, its time is resolved against the previous
 * event, and its action and arguments are checked; the first bad line ends the parse with a
 * message. During play, apply_due lifts the taps whose time is up, then sends events from next_
 * onwards to an InputWriter until one lies in the future or a click fails. Parsing never looks at
 * a scene, so check_names compares the names with one separately.
 */
#include "platform/input_script/input_script.h"

#include <charconv>
#include <cmath>

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object_path.h"
#include "platform/input_script/control_names.h"
#include "platform/log/log.h"
#include "platform/storage/game_files.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/touch_button.h"
#include "platform/ui/touch_joystick.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

using Kind = InputScriptEvent::Kind;
using Stick = InputScriptEvent::Stick;

// Splits a line into words; double quotes group a name with spaces. False on an unclosed quote.
bool split_words(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so a file with Windows line ends leaves none stuck
        // to the last word.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        // A quoted word ends at its closing quote even when no blank follows, and # inside it is
        // kept. A pair of quotes with nothing between gives an empty word, which parse_event()
        // later refuses as a name.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            word = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // Outside quotes # also ends a word, so Run#fast yields Run and the rest is a comment.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The whole text must be a number: "0.5x" fails because ptr stops before the end. from_chars also
// reads "inf" and "nan", which the isfinite test turns away, and it accepts no leading plus sign.
bool parse_float(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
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
        if (!parse_float(text.substr(0, text.size() - 1), seconds) || seconds < 0.0f || seconds > 1e7f) {
            why = "bad time '" + text + "' (seconds must be a number >= 0 followed by s)";
            return false;
        }
        // Rounds to the nearest frame: 1.5s gives 90, and 0.01s is 0.6 of a frame and gives 1. The
        // limit of 1e7 seconds makes at most 600 million frames, which fits even a 32-bit long.
        frames = std::lround(static_cast<double>(seconds) * InputScript::k_frames_per_second);
    } else {
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, frames);
        if (text.empty() || ec != std::errc() || ptr != end || frames < 0) {
            why = "bad time '" + text + "' (a frame number >= 0, or seconds such as 1.5s)";
            return false;
        }
    }
    frame = relative ? previous + frames : frames;
    // An equal frame passes, so several events can share one. The resulting order is what lets
    // apply_due() stop at the first event that is still ahead. With previous at 150, "+3s" gives
    // 330.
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

// Needs at least two words, the time and the action, which parse_input_script() checks first; with
// fewer, w[1] would not exist and the unsigned subtraction for args would wrap round.
bool parse_event(const std::vector<std::string>& w, InputScriptEvent& e, std::string& why) {
    const std::string& action = w[1];
    const std::size_t args = w.size() - 2;
    // Each action calls this before it reads its arguments, since the indexes from w[2] on are
    // valid only once the count is known. For 0 axis "Mouse X" 0.5 there are four words, so args
    // is 2.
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
        // Each component is limited by itself, so a deflection of (1, 1) is accepted although its
        // length is above 1.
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
    } else if (action == "tap") {
        if (!expect(2, "a position: tap X Y (pixels of the 1280x720 layout)")) return false;
        e.kind = Kind::tap;
        // The position is kept in reference-layout units, edges included. Scaling waits until the
        // tap is applied, because it depends on the screen size at that moment.
        if (!parse_float(w[2], e.value.x) || !parse_float(w[3], e.value.y) || e.value.x < 0.0f ||
            e.value.y < 0.0f || e.value.x > InputScript::k_reference_width ||
            e.value.y > InputScript::k_reference_height) {
            why = "tap position must be two numbers within 0..1280 and 0..720";
            return false;
        }
    } else if (action == "click") {
        if (!expect(1, "an object path: click PATH")) return false;
        e.kind = Kind::click;
        e.name = w[2];
    } else {
        why = "unknown action '" + action + "' (axis, press, release, key, key_up, touch, lift, tap, click)";
        return false;
    }
    // Touch, lift and tap carry no name, so an empty one is normal for them. For the other kinds
    // it means a quoted empty word, as in press "".
    if (e.name.empty() && (e.kind != Kind::touch && e.kind != Kind::lift && e.kind != Kind::tap)) {
        why = "empty name";
        return false;
    }
    return true;
}

StickRole role_of(Stick stick) {
    return stick == Stick::move ? StickRole::move : StickRole::look;
}

// The names the devices write plus those of the scene's on-screen controls (shown or not: a car's
// buttons appear only when it is entered), sorted.
struct KnownNames {
    std::vector<std::string> axes, buttons, keys;
};

// Scene controls often share an axis or button with the devices or with each other; skipping
// repeats keeps the list in an error message short. A control with no name set adds nothing.
void add_name(std::vector<std::string>& names, std::string_view name) {
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
    names.emplace_back(name);
}

KnownNames known_names(const Scene& scene) {
    KnownNames known;
    for (std::string_view name : k_standard_axes)
        add_name(known.axes, name);
    for (std::string_view name : k_standard_buttons)
        add_name(known.buttons, name);
    for (std::string_view name : k_standard_keys)
        add_name(known.keys, name);
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (const auto* stick = dynamic_cast<const TouchJoystick*>(component.get())) {
                add_name(known.axes, stick->horizontal_axis);
                add_name(known.axes, stick->vertical_axis);
            } else if (const auto* button = dynamic_cast<const TouchButton*>(component.get())) {
                // The same component type can stand for a key or a button, and is_key decides
                // which list its name joins. A name known only as a key is therefore refused for
                // press and release.
                add_name(button->is_key ? known.keys : known.buttons, button->button_name);
            }
        }
    }
    for (auto* names : {&known.axes, &known.buttons, &known.keys})
        std::sort(names->begin(), names->end());
    return known;
}

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// One enabled pointer target among the components is enough; a disabled one does not count. A
// click uses this to reject an object that could not react before any layout work is done.
bool takes_pointers(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (const auto* target = dynamic_cast<const PointerTarget*>(component.get());
            target && target->enabled())
            return true;
    }
    return false;
}

// Climbs the parent chain starting from the object itself, so an object is within itself. This
// lets a click accept a hit on something nested inside the button it names.
bool is_within(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->game_object() == &ancestor) return true;
    }
    return false;
}

}  // namespace

InputScriptLoad parse_input_script(std::string_view text, std::string_view source_name) {
    InputScriptLoad out;
    std::vector<InputScriptEvent> events;
    std::vector<std::string> words;
    long previous = 0;
    int line_number = 0;
    std::size_t start = 0;
    // The bound includes text.size(), so empty text still makes one pass and gives a valid script
    // with no events. Without a further newline, end becomes text.size() and start moves one past
    // it, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++line_number;
        start = end + 1;
        // Leaves out.script empty, which is how the caller tells failure from success; events
        // gathered so far are dropped.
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
        // Relative times count from the last event, since blank and comment lines never get this
        // far.
        previous = event.frame;
        events.push_back(std::move(event));
    }
    out.script.emplace(std::move(events), std::string(source_name));
    return out;
}

InputScriptLoad load_input_script(const std::string& path) {
    const FileRead read = read_file(path, InputScript::k_max_file_bytes);
    // These failures concern the file as a whole, so their messages carry the path but no line
    // number.
    if (read.status != FileRead::Status::ok) {
        InputScriptLoad out;
        out.error = path + ": " +
                    (read.status == FileRead::Status::missing ? std::string("no such file")
                     : read.status == FileRead::Status::too_large
                         ? "larger than " + std::to_string(InputScript::k_max_file_bytes) + " bytes"
                         : std::string("cannot be read"));
        return out;
    }
    // The view borrows the bytes of read, which live until the parse has returned. The events keep
    // their own strings, so nothing in the result points back into the file's buffer.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return parse_input_script(text, path);
}

InputScript& InputScript::operator=(const InputScript& other) {
    // Copies into a temporary and then move-assigns it. The copy constructor takes only the events
    // and the source name, so the target starts from the first event with no held taps and no
    // writer, whatever either script had played.
    if (this != &other) *this = InputScript(other);
    return *this;
}

InputScript::~InputScript() = default;

std::string InputScript::check_names(const Scene& scene) const {
    const KnownNames known = known_names(scene);
    for (const InputScriptEvent& e : events_) {
        const char* what = nullptr;
        const std::vector<std::string>* names = nullptr;
        switch (e.kind) {
            case Kind::axis:
                what = "axis";
                names = &known.axes;
                break;
            case Kind::press:
            case Kind::release:
                what = "button";
                names = &known.buttons;
                break;
            case Kind::key:
            case Kind::key_up:
                what = "key";
                names = &known.keys;
                break;
            default:
                // Touch, lift and tap have no name to check, and a click's path is looked up only
                // when the click is due, as its object may not exist yet.
                continue;
        }
        if (std::find(names->begin(), names->end(), e.name) != names->end()) continue;
        const std::string plural = what == std::string_view("axis") ? "axes" : std::string(what) + "s";
        return source_ + ":" + std::to_string(e.line) + ": unknown " + what + " '" + e.name + "' (" + plural +
               ": " + listed(*names) + ")";
    }
    return "";
}

void InputScript::start_at(const Engine& engine) {
    // Event frames are measured from here: if the engine stands at frame 600, an event at frame 30
    // becomes due at engine frame 630. Playback goes back to the first event, and nothing is sent
    // to a writer.
    start_frame_ = static_cast<long>(engine.time().frame_count);
    next_ = 0;
    taps_.clear();
}

bool InputScript::apply_due(Engine& engine) {
    // Made on the first call and then kept, because the writer remembers held sticks from one
    // frame to the next. It stays bound to the engine of that first call, and its UI pointer may
    // be null.
    if (!own_writer_)
        own_writer_ = std::make_unique<EngineInputWriter>(engine, engine.find_system<UiSystem>());
    // Comes before the events, so held sticks are renewed first and a touch or lift due in this
    // frame has the last word. The overload below does not do this itself.
    own_writer_->begin_frame();
    std::string error;
    if (apply_due(engine, *own_writer_, error)) return true;
    log(error);
    return false;
}

bool InputScript::apply_due(Engine& engine, InputWriter& writer, std::string& error) {
    const long now = static_cast<long>(engine.time().frame_count) - start_frame_;
    // Fingers of earlier taps come up first, so a tap on the same spot in the next frame is a new one.
    for (std::size_t i = 0; i < taps_.size();) {
        if (taps_[i].up_frame > now) {
            ++i;
            continue;
        }
        writer.pointer_up(taps_[i].pointer, taps_[i].position);
        // Erasing moves the next tap into slot i, so i must not advance here.
        taps_.erase(taps_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Using <= also catches up on events whose frame was passed between two calls. next_ advances
    // only after success, so after a failed click it still points at that click, and another call
    // would try it again.
    while (next_ < events_.size() && events_[next_].frame <= now) {
        if (!apply(engine, writer, events_[next_], now, error)) return false;
        ++next_;
    }
    return true;
}

void InputScript::tap(InputWriter& writer, Vec2 position, long now) {
    // Pointer ids of their own, far above the mouse (0) and the fingers (1..10).
    constexpr int k_first_pointer = 100, k_pointers = 10;
    // The ids run from 100 to 109 and then start over, so the eleventh tap gets 100 again. Up to
    // ten taps can thus be down at once without sharing an id.
    const int pointer = k_first_pointer + next_pointer_;
    next_pointer_ = (next_pointer_ + 1) % k_pointers;
    writer.pointer_down(pointer, position);
    // A tap made at script frame 120 comes up in the first call at frame 121 or later, at the same
    // position. Until then finished() stays false, even when this was the last event.
    taps_.push_back(HeldTap{now + 1, pointer, position});
}

bool InputScript::apply(Engine& engine, InputWriter& writer, const InputScriptEvent& e, long now,
                        std::string& error) {
    switch (e.kind) {
        case Kind::axis:
            writer.set_axis(e.name, e.value.x);
            return true;
        case Kind::press:
            writer.press(e.name);
            return true;
        case Kind::release:
            writer.release(e.name);
            return true;
        case Kind::key:
            writer.press_key(e.name);
            return true;
        case Kind::key_up:
            writer.release_key(e.name);
            return true;
        case Kind::touch:
            writer.hold_stick(role_of(e.stick), e.value);
            return true;
        case Kind::lift:
            writer.release_stick(role_of(e.stick));
            return true;
        // On a 1920x1080 screen the scale is 1.5 both ways, so tap 640 360 lands at (960, 540).
        // Each axis has its own factor, so a screen of another shape stretches the position
        // unevenly.
        case Kind::tap: {
            // The reference layout stretched over the screen, as a person sees the same spot.
            const Vec2 scale(static_cast<float>(screen_width()) / k_reference_width,
                             static_cast<float>(screen_height()) / k_reference_height);
            tap(writer, e.value * scale, now);
            return true;
        }
        // Click is the one kind that can fail, so it leaves the switch for the checks below; the
        // others have already returned true.
        case Kind::click:
            break;
    }
    const auto fail = [&](const std::string& why) {
        error = source_ + ":" + std::to_string(e.line) + ": click '" + e.name + "': " + why;
        return false;
    };
    // The checks run from the general to the particular, so the message gives the first reason
    // that applies: no object, switched off, takes no pointers, no UI, no layout node, then
    // covered.
    GameObject* object = find_object_by_path(engine.scene(), e.name);
    if (!object) return fail("no such object in scene '" + engine.scene().name() + "'");
    if (!object->active_in_hierarchy()) return fail("not shown (it or a parent is switched off)");
    if (!takes_pointers(*object)) return fail("not a button (nothing on it takes a tap)");
    UiSystem* ui = engine.find_system<UiSystem>();
    if (!ui) return fail("this run has no UI");
    // Refreshes the layout first, so that the node's rectangle and the hit test both describe the
    // scene as it is now, including changes made by events earlier in this frame.
    ui->collect();
    const UiNode* node = nullptr;
    for (const UiNode& n : ui->nodes()) {
        // There is no early exit, so if an object has several nodes the last one supplies the
        // rectangle.
        if (n.object == object) node = &n;
    }
    if (!node) return fail("not shown (on no canvas)");
    const Vec2 centre = node->rect.center();
    const GameObject* hit = ui->hit_test(centre);
    // The topmost thing at the centre has to be the button or something nested in it. A hit
    // elsewhere is reported by its path, which tells the script's writer what is in the way.
    if (!hit || !is_within(*hit, *object))
        return fail(hit ? "covered by '" + object_path(*hit) + "'" : "its centre takes no tap");
    // The centre comes from the laid-out rectangle that the hit test just used, so unlike a tap's
    // position it is not scaled.
    tap(writer, centre, now);
    return true;
}

}  // namespace platform
