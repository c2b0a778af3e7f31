#include "frontend/input_recording.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/log/log_text.h"

namespace frontend {

using nlohmann::json;
using platform::Vec2;

// A file that can't be created costs only a warning: lines are then skipped, while calls still
// reach the inner writer.
RecordingWriter::RecordingWriter(InputWriter& inner, const std::string& path) : inner_(inner), out_(path) {
    if (!out_) platform::log_warning("record: cannot create " + platform::quoted_for_log(path));
}

void RecordingWriter::write_header(const RecordingHeader& h) {
    json line{{"recording", 1},
              {"seed", h.seed},
              {"scene", h.scene},
              {"screen", {h.screen_width, h.screen_height}},
              {"touch_scale", h.touch_scale}};
    // Left out when empty, since read_recording_header() turns down an empty name.
    if (!h.data.empty()) line["data"] = h.data;
    if (out_) out_ << line.dump() << '\n';
    out_.flush();
}

void RecordingWriter::end_frame(float frame_seconds) {
    if (out_) out_ << json{{"dt", frame_seconds}, {"ops", ops_}}.dump() << '\n';
    out_.flush();  // a crashed run keeps every frame up to the crash
    // An explicit empty array: a null value would be dumped as null for a frame without writes,
    // and next_frame() rejects ops that aren't an array.
    ops_ = json::array();
}

// The JSON holds the float widened to double and prints enough digits to read it back exactly, so
// a replay passes on the same finite value.
void RecordingWriter::set_axis(std::string_view name, float value) {
    ops_.push_back({"axis", name, value});
    inner_.set_axis(name, value);
}
void RecordingWriter::press(std::string_view name) {
    ops_.push_back({"press", name});
    inner_.press(name);
}
void RecordingWriter::release(std::string_view name) {
    ops_.push_back({"release", name});
    inner_.release(name);
}
void RecordingWriter::press_key(std::string_view name) {
    ops_.push_back({"key_down", name});
    inner_.press_key(name);
}
void RecordingWriter::release_key(std::string_view name) {
    ops_.push_back({"key_up", name});
    inner_.release_key(name);
}
void RecordingWriter::pointer_down(int id, Vec2 p) {
    ops_.push_back({"down", id, p.x, p.y});
    inner_.pointer_down(id, p);
}
void RecordingWriter::pointer_move(int id, Vec2 p) {
    ops_.push_back({"move", id, p.x, p.y});
    inner_.pointer_move(id, p);
}
void RecordingWriter::pointer_up(int id, Vec2 p) {
    ops_.push_back({"up", id, p.x, p.y});
    inner_.pointer_up(id, p);
}
void RecordingWriter::cancel_pointers() {
    ops_.push_back({"cancel"});
    inner_.cancel_pointers();
}
void RecordingWriter::hold_stick(StickRole role, Vec2 v) {
    ops_.push_back({"hold", role == StickRole::move ? "move" : "look", v.x, v.y});
    inner_.hold_stick(role, v);
}
void RecordingWriter::release_stick(StickRole role) {
    ops_.push_back({"let_go", role == StickRole::move ? "move" : "look"});
    inner_.release_stick(role);
}

bool InputReplay::open(const std::string& path, std::string& error) {
    path_ = path;
    in_.open(path);
    line_ = 0;
    if (!in_) {
        error = "replay: cannot read " + platform::quoted_for_log(path);
        return false;
    }
    return true;
}

namespace {

// A line that failed to parse is a discarded value, not an object, so it counts as no header.
bool is_header(const json& line) {
    return line.is_object() && line.contains("recording");
}

// Checks one op's shape; the op is applied only when the whole line is valid.
bool valid_op(const json& op) {
    // The order matters: the array and empty checks guard op[0], and the string check guards
    // get_ref below, which throws on another type.
    if (!op.is_array() || op.empty() || !op[0].is_string()) return false;
    const std::string& kind = op[0].get_ref<const std::string&>();
    auto number = [&](std::size_t i) {
        return op.size() > i && op[i].is_number() && std::isfinite(op[i].get<double>());
    };
    auto text = [&](std::size_t i) { return op.size() > i && op[i].is_string(); };
    // Sizes are exact: ["down", 0, 12.5, 40] passes, but without its last number, or with 0.5 as
    // the id, it is rejected.
    if (kind == "axis") return op.size() == 3 && text(1) && number(2);
    if (kind == "press" || kind == "release" || kind == "key_down" || kind == "key_up")
        return op.size() == 2 && text(1);
    if (kind == "down" || kind == "move" || kind == "up")
        return op.size() == 4 && op[1].is_number_integer() && number(2) && number(3);
    if (kind == "cancel") return op.size() == 1;
    if (kind == "hold") return op.size() == 4 && text(1) && number(2) && number(3);
    if (kind == "let_go") return op.size() == 2 && text(1);
    return false;
}

// Expects an op that valid_op() accepted and so reads its elements unchecked. Names are passed as
// views into op, valid only while the parsed line lives.
void apply_op(const json& op, InputWriter& w) {
    const std::string& kind = op[0].get_ref<const std::string&>();
    auto f = [&](std::size_t i) { return op[i].get<float>(); };
    auto s = [&](std::size_t i) { return std::string_view(op[i].get_ref<const std::string&>()); };
    if (kind == "axis")
        w.set_axis(s(1), f(2));
    else if (kind == "press")
        w.press(s(1));
    else if (kind == "release")
        w.release(s(1));
    else if (kind == "key_down")
        w.press_key(s(1));
    else if (kind == "key_up")
        w.release_key(s(1));
    else if (kind == "down")
        w.pointer_down(op[1].get<int>(), Vec2(f(2), f(3)));
    else if (kind == "move")
        w.pointer_move(op[1].get<int>(), Vec2(f(2), f(3)));
    else if (kind == "up")
        w.pointer_up(op[1].get<int>(), Vec2(f(2), f(3)));
    else if (kind == "cancel")
        w.cancel_pointers();
    else if (kind == "hold")
        w.hold_stick(s(1) == "move" ? StickRole::move : StickRole::look, Vec2(f(2), f(3)));
    else if (kind == "let_go")
        w.release_stick(s(1) == "move" ? StickRole::move : StickRole::look);
}

}  // namespace

// No result with an empty error means the first line isn't a header, which is also the outcome for
// an empty file. No result with an error text means the file couldn't be read or its header is
// bad.
std::optional<RecordingHeader> read_recording_header(const std::string& path, std::string& error) {
    error.clear();
    std::ifstream in(path);
    if (!in) {
        error = "replay: cannot read " + platform::quoted_for_log(path);
        return std::nullopt;
    }
    std::string text;
    std::getline(in, text);
    const json line = json::parse(text, nullptr, false);
    if (!is_header(line)) return std::nullopt;
    const auto bad = [&](const char* what) {
        error = "replay: " + platform::quoted_for_log(path) + " line 1: " + what;
        return std::nullopt;
    };
    RecordingHeader h;
    if (line["recording"] != 1) return bad("a recording of another version (this game reads version 1)");
    // contains() comes first because operator[] on a const object needs the key to exist. The
    // limit is tested in 64 bits: 4294967296 would otherwise shrink to 0 in 32.
    if (!line.contains("seed") || !line["seed"].is_number_unsigned() ||
        line["seed"].get<std::uint64_t>() > 0xffffffffu)
        return bad("\"seed\" must be a whole number 0..4294967295");
    h.seed = line["seed"].get<std::uint32_t>();
    if (!line.contains("scene") || !line["scene"].is_string()) return bad("\"scene\" must be a scene name");
    h.scene = line["scene"].get<std::string>();
    // value() returns a copy, which the const reference keeps alive; a missing field becomes null
    // and fails the array test.
    const json& screen = line.value("screen", json());
    if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() ||
        !screen[1].is_number_integer() || screen[0].get<int>() < 1 || screen[1].get<int>() < 1)
        return bad("\"screen\" must be [width, height] in pixels");
    h.screen_width = screen[0].get<int>();
    h.screen_height = screen[1].get<int>();
    const json& scale = line.value("touch_scale", json());
    // The accepted range is above 0, up to and including 100.
    if (!scale.is_number() || !(scale.get<double>() > 0.0) || scale.get<double>() > 100.0)
        return bad("\"touch_scale\" must be a number above 0");
    h.touch_scale = scale.get<float>();
    if (line.contains("data")) {
        // A folder beside the recording, never a path that leads elsewhere.
        const json& data = line["data"];
        if (!data.is_string() || data.get_ref<const std::string&>().empty() ||
            data.get_ref<const std::string&>().find('/') != std::string::npos ||
            data.get_ref<const std::string&>() == "." || data.get_ref<const std::string&>() == "..")
            return bad("\"data\" must be the name of a folder beside the recording");
        h.data = data.get<std::string>();
    }
    return h;
}

// False means either the end of the recording, with error left as it was, or a bad line, with
// error set. Nothing here clears error, so it has to be empty beforehand to tell the two apart.
bool InputReplay::next_frame(InputWriter& writer, float& frame_seconds, std::string& error) {
    std::string line;
    if (!std::getline(in_, line)) return false;
    ++line_;
    json frame = json::parse(line, nullptr, false);
    if (line_ == 1 && is_header(frame)) {  // read by read_recording_header
        // A header with nothing after it is a recording of no frames: false without an error.
        if (!std::getline(in_, line)) return false;
        ++line_;
        frame = json::parse(line, nullptr, false);
    }
    const std::string where = platform::quoted_for_log(path_) + " line " + std::to_string(line_);
    if (frame.is_discarded() || !frame.is_object() || !frame.contains("dt") || !frame["dt"].is_number() ||
        !frame.contains("ops") || !frame["ops"].is_array()) {
        error = "replay: " + where + " is not a recorded frame";
        return false;
    }
    const double dt = frame["dt"].get<double>();
    if (!std::isfinite(dt) || dt < 0.0) {
        error = "replay: " + where + " has a bad frame time";
        return false;
    }
    // A separate pass before any write: if the third op is malformed, the first two haven't
    // reached the writer either, and frame_seconds keeps its old value.
    for (const json& op : frame["ops"]) {
        if (!valid_op(op)) {
            error = "replay: " + where + " has an unknown or malformed write " +
                    platform::quoted_for_log(op.dump(), 80);
            return false;
        }
    }
    for (const json& op : frame["ops"])
        apply_op(op, writer);
    frame_seconds = static_cast<float>(dt);
    return true;
}

}  // namespace frontend
