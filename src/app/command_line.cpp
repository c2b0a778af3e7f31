/*
 * Turns the program's arguments into a CommandLine, or into nothing plus a reason. A first scan
 * looks for the save command, which takes over the rest of the line; if there is none, a second
 * loop reads the flags from the beginning. Each value is checked as it is read, and combinations
 * of flags are checked only after the loop, so the order of flags on the line does not matter.
 * Nothing is opened or applied here: the caller acts on the result.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace app {

// One literal joined from adjacent strings, so the pointer stays valid for the whole run and must
// not be freed. The ranges and defaults in it are typed by hand, apart from the checks in
// parse_command_line and the defaults in CommandLine, so a change to one needs the same change
// here.
const char* usage_text() {
    return "usage: borough [flags]\n"
           "       borough [--data-dir DIR] save show FILE.dat | save show-prefs\n"
           "\n"
           "  --headless          run without a window (every test and benchmark runs this way)\n"
           "  --scene NAME        scene to start in; NAME.json (a path) loads a scene file\n"
           "  --seed N            seed of the game's random draws (0..4294967295): same seed, same input,\n"
           "                      same run; without it a seed is picked and printed on the first line\n"
           "  --frames N          stop after N frames (headless runs advance exactly 1/60 s per frame)\n"
           "  --screenshot FILE   render offscreen (no display needed) and write frame N as a PNG\n"
           "  --record FILE       write every input of the run, one JSON line per frame, after its seed\n"
           "                      and scene; the saved data it starts from goes to FILE.data/\n"
           "  --replay FILE       repeat a recording: its seed, scene, saved data, inputs and frame times\n"
           "  --fps N             frame cap for the window: 30, 60 or 0 (unlimited); default 60\n"
           "  --quality N         graphics and population preset: 0 great, 1 normal, 2 low, 3 very low\n"
           "                      (default: the platform's level, 1; the city keeps its own limits)\n"
           "  --bot               reserved for the automatic player\n"
           "  --reset-settings    restore the default controls (writes settings.json in the data folder)\n"
           "  --input-script FILE timed input events to play into the controls (see README)\n"
           "  --dump FILE         at exit, write every object with its declared fields as JSON\n"
           "  --dump-at F[,F...]  also dump after each frame F, into FILE-F.json beside --dump FILE\n"
           "  --data-dir DIR      folder for the preference store and save files\n"
           "                      (default $BOROUGH_DATA_DIR, else $XDG_DATA_HOME/borough,\n"
           "                      else ~/.local/share/borough)\n"
           "  --help              this text\n";
}

namespace {

// Succeeds only when the number fills the whole text: "60" passes, but "60x" leaves a rest, and "
// 60" or "+60" fails because from_chars skips neither spaces nor a plus sign. A value too large
// for Number is refused rather than wrapped. Read `out` only after true, since "60x" has already
// stored 60 in it.
template <class Number>
bool parse_whole(std::string_view text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "60,120,600": increasing frame numbers.
bool parse_frame_list(std::string_view text, std::vector<long>& frames, std::string& error) {
    frames.clear();
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma, find gives npos and substr takes all that is left, so the last item
        // passes through the same checks as the others. An empty item, as in "60,,120", is refused
        // by parse_whole.
        const std::string_view item = text.substr(0, comma);
        long frame = 0;
        if (!parse_whole(item, frame) || frame < 0) {
            error = "--dump-at takes frame numbers >= 0 separated by commas, not '" + std::string(item) + "'";
            return false;
        }
        // Equal numbers are refused too, so "60,60" fails just as "120,60" does.
        if (!frames.empty() && frame <= frames.back()) {
            error = "--dump-at frames must increase (" + std::to_string(frame) + " after " +
                    std::to_string(frames.back()) + ")";
            return false;
        }
        frames.push_back(frame);
        if (comma == std::string_view::npos) return true;
        // Drops the item with its comma, so "60,120" becomes "120". A trailing comma leaves an
        // empty text, which the next pass rejects.
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

// Stops at the first problem found. A flag given twice keeps its last value, because each one
// overwrites its field, and --dump-at clears its list before filling it.
std::optional<CommandLine> parse_command_line(int argc, char** argv, std::string& error) {
    CommandLine line;
    int i = 1;
    // `borough [--data-dir DIR] save ...`: the save-debugging command takes the rest of the line.
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        // A --data-dir in last place has no value, so it fails this test and ends the scan; the
        // flag loop then reports the missing value. If no save follows, that loop reads the same
        // --data-dir again, which does no harm.
        if (arg == "--data-dir" && k + 1 < argc) {
            line.data_dir = argv[++k];
            continue;
        }
        // Only --data-dir pairs may stand before save. With `--headless save` the scan ends here,
        // and the flag loop rejects "save" as an unknown flag.
        if (arg != "save") break;
        // The word "save" itself is kept as the first element, which the caller skips. The words
        // after it are not read as flags, and the combination checks below are not reached.
        for (int w = k; w < argc; ++w)
            line.subcommand.emplace_back(argv[w]);
        return line;
    }
    // Moves `i` onto the value, so the loop's own increment then lands on the next flag. The
    // following word is taken as it stands, even if it begins with dashes.
    auto value = [&](std::string_view flag) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Only noted here; parsing goes on, so `--help --fps 5` still fails on the frame cap.
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--scene") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            line.scene = v;
            line.scene_given = true;
        } else if (arg == "--seed") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            // The type sets the range: 4294967296 overflows and -1 has a sign that an unsigned
            // parse refuses, so no separate range check is needed.
            std::uint32_t seed = 0;
            if (!parse_whole(std::string_view(v), seed)) {
                error = "--seed needs a whole number 0..4294967295, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            line.seed = seed;
        } else if (arg == "--dump-at") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            if (!parse_frame_list(v, line.dump_at, error)) return std::nullopt;
        } else if (arg == "--frames") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            const std::string_view text = v;
            long frames = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
            // Negative counts are refused because a negative `frames` means that no count was
            // given. Zero is accepted here, though --screenshot rejects it below.
            if (ec != std::errc() || end != text.data() + text.size() || frames < 0) {
                error = "--frames needs a whole number >= 0, not '" + std::string(text) + "'";
                return std::nullopt;
            }
            line.frames = frames;
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            line.data_dir = v;
        } else if (arg == "--input-script" || arg == "--dump") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            // An empty name would look the same as an absent flag, since the checks after the loop
            // and the caller test these fields with empty().
            if (*v == '\0') {
                error = std::string(arg) + " needs a file name";
                return std::nullopt;
            }
            (arg == "--dump" ? line.dump : line.input_script) = v;
        } else if (arg == "--screenshot" || arg == "--record" || arg == "--replay") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            if (*v == '\0') {
                error = std::string(arg) + " needs a file name";
                return std::nullopt;
            }
            (arg == "--screenshot" ? line.screenshot : arg == "--record" ? line.record : line.replay) = v;
        } else if (arg == "--fps") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            const std::string_view text = v;
            // Compared as text, so "030" is refused although its value is 30.
            if (text != "0" && text != "30" && text != "60") {
                error = "--fps takes 30, 60 or 0 (unlimited), not '" + std::string(text) + "'";
                return std::nullopt;
            }
            // The check above leaves just three possible texts, so whatever is neither "0" nor
            // "30" must be "60".
            line.fps_cap = text == "0" ? 0 : text == "30" ? 30 : 60;
        } else if (arg == "--quality") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            int level = -1;
            if (!parse_whole(std::string_view(v), level) || level < 0 || level > 3) {
                error = "--quality takes 0, 1, 2 or 3, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            // Kept as an optional, so preset 0 counts as a choice and differs from leaving the
            // flag out.
            line.quality = level;
        } else if (arg == "--bot") {
            line.bot = true;
        } else if (arg == "--reset-settings") {
            line.reset_settings = true;
        } else {
            error = "unknown flag '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Catches both an explicit --frames 0 and the default of -1.
    if (!line.screenshot.empty() && line.frames <= 0) {
        error = "--screenshot needs --frames N (N >= 1): the frame to capture";
        return std::nullopt;
    }
    if (!line.input_script.empty() && !line.replay.empty()) {
        error = "--input-script and --replay both drive the controls: use one";
        return std::nullopt;
    }
    if (!line.record.empty() && !line.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return std::nullopt;
    }
    if (line.headless && !line.screenshot.empty()) {
        error = "--headless draws nothing: drop --screenshot (it renders offscreen without a display)";
        return std::nullopt;
    }
    if (!line.dump_at.empty() && line.dump.empty()) {
        error = "--dump-at needs --dump FILE: its dumps go beside that file";
        return std::nullopt;
    }
    return line;
}

}  // namespace app
