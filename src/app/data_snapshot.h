#pragma once
// Saved progress is part of what a run reads, so a recording keeps a copy of the data folder as it was
// when the run started, and a replay runs in a fresh copy of that copy: replaying never changes the
// player's own folder, and replaying twice starts from the same saves.

#include <filesystem>
#include <string>

namespace app {

// Copies the files of `folder` (not its subfolders; the analytics log is left out: the game only
// writes it) into `snapshot`, which is emptied first. False with the reason in `error`.
bool snapshot_data_folder(const std::filesystem::path& folder, const std::filesystem::path& snapshot,
                          std::string& error);

// A new temporary folder holding a copy of `snapshot`, removed when this goes.
class ReplayDataFolder {
public:
    ReplayDataFolder() = default;
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;

    bool create(const std::filesystem::path& snapshot, std::string& error);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace app
