/*
 * Copies flat folders of save files for recordings and replays. Both directions share one copy
 * helper: recording goes from the data folder to an emptied snapshot, and replaying goes from the
 * snapshot to a new temporary folder whose owner deletes it at the end. Failures come back as
 * false with a message.
 */
#include "app/data_snapshot.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace app {
namespace {

// Overwrites files of the same name but leaves others in `to` alone, which is why
// snapshot_data_folder clears its target first.
bool copy_files(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    if (ec) {
        error = "cannot create " + to.string() + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::exists(from, ec)) return true;  // nothing saved yet
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        if (!entry.is_regular_file() || entry.path().filename() == "analytics.jsonl") continue;
        std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + entry.path().string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
    }
    // A folder that cannot be opened yields an end iterator, so the loop is skipped and the error
    // shows up only here.
    if (ec) {
        error = "cannot read " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool snapshot_data_folder(const std::filesystem::path& folder, const std::filesystem::path& snapshot,
                          std::string& error) {
    std::error_code ec;
    // Removing a path that does not exist is no error, so a first recording passes too.
    std::filesystem::remove_all(snapshot, ec);
    if (ec) {
        error = "cannot replace " + snapshot.string() + ": " + ec.message();
        return false;
    }
    return copy_files(folder, snapshot, error);
}

ReplayDataFolder::~ReplayDataFolder() {
    // An empty path means that no folder was made, so there is nothing to delete.
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool ReplayDataFolder::create(const std::filesystem::path& snapshot, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(snapshot, ec)) {
        error = "the recording's saved data " + snapshot.string() +
                " is missing (keep it beside the recording, or give --data-dir to replay from another)";
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "borough-replay-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer ending in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "cannot create a folder for the replay's saved data in " + pattern;
        return false;
    }
    // Stored before copying, so the destructor removes the folder even if the copy fails halfway.
    path_ = name.data();
    return copy_files(snapshot, path_, error);
}

}  // namespace app
