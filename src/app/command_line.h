#pragma once
// The flags of the `borough` program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string scene;         // empty: the first scene of the game; a name ending in .json is a scene file
    bool scene_given = false;  // --scene "" is an error, not the default scene
    long frames = -1;          // < 0: run until quit (headless runs need a count)
    std::string data_dir;
    std::string screenshot;  // PNG of frame N; renders offscreen (needs --frames N)
    std::string record;      // input writes per frame, JSON lines
    std::string replay;
    std::string input_script;             // timed input events applied to the input layer (see README)
    std::string dump;                     // JSON of every object and its declared fields, written at exit
    std::vector<long> dump_at;            // frames to dump at too, into FILE-FRAME.json beside --dump
    std::optional<std::uint32_t> seed;    // the random generator's seed; picked (and printed) if not given
    bool bot = false;                     // hook for a later bot driver; accepted, no effect yet
    int fps_cap = 60;                     // 30, 60 or 0 (unlimited)
    std::optional<int> quality;           // graphics and population preset 0..3 for the whole run
    bool reset_settings = false;          // write the default control settings over settings.json
    std::vector<std::string> subcommand;  // e.g. {"save", "show", "Pistol.dat"}
};

// Parses argv; on a bad flag returns nothing and writes the reason to `error`.
std::optional<CommandLine> parse_command_line(int argc, char** argv, std::string& error);

const char* usage_text();

}  // namespace app
