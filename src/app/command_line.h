#pragma once
// The flags of the `borough` program.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string scene;  // empty: the first scene of the game
    long frames = -1;   // < 0: run until quit (headless runs need a count)
    std::string data_dir;
    std::vector<std::string> subcommand;  // e.g. {"save", "show", "Pistol.dat"}
};

// Parses argv; on a bad flag returns nothing and writes the reason to `error`.
std::optional<CommandLine> parse_command_line(int argc, char** argv, std::string& error);

const char* usage_text();

}  // namespace app
