#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace app {

const char* usage_text() {
    return "usage: borough [flags]\n"
           "       borough [--data-dir DIR] save show FILE.dat | save show-prefs\n"
           "\n"
           "  --headless          run without a window (every test and benchmark runs this way)\n"
           "  --scene NAME        scene to start in\n"
           "  --frames N          stop after N frames (headless runs advance exactly 1/60 s per frame)\n"
           "  --data-dir DIR      folder for the preference store and save files\n"
           "                      (default $BOROUGH_DATA_DIR, else $XDG_DATA_HOME/borough,\n"
           "                      else ~/.local/share/borough)\n"
           "  --help              this text\n";
}

std::optional<CommandLine> parse_command_line(int argc, char** argv, std::string& error) {
    CommandLine line;
    int i = 1;
    // `borough [--data-dir DIR] save ...`: the save-debugging command takes the rest of the line.
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--data-dir" && k + 1 < argc) {
            line.data_dir = argv[++k];
            continue;
        }
        if (arg != "save") break;
        for (int w = k; w < argc; ++w)
            line.subcommand.emplace_back(argv[w]);
        return line;
    }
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
            line.help = true;
        } else if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--scene") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            line.scene = v;
        } else if (arg == "--frames") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            const std::string_view text = v;
            long frames = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
            if (ec != std::errc() || end != text.data() + text.size() || frames < 0) {
                error = "--frames needs a whole number >= 0, not '" + std::string(text) + "'";
                return std::nullopt;
            }
            line.frames = frames;
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v) return std::nullopt;
            line.data_dir = v;
        } else {
            error = "unknown flag '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace app
