#pragma once
// The per-installation writable folder where the preference store and the game's files live.
// Resolved in this order: set_data_folder() (from --data-dir), $BOROUGH_DATA_DIR,
// $XDG_DATA_HOME/borough, ~/.local/share/borough. Created on first use. Empty variables count as unset,
// and a relative $XDG_DATA_HOME is ignored, as the base-directory convention asks.

#include <filesystem>

namespace platform {

// The folder, created if missing. Returns the resolved path even when creation failed
// (writes there then fail and log once; nothing crashes). The environment is read on the first call
// only. The reference stays valid until the next set_data_folder().
const std::filesystem::path& data_folder();

// Overrides the folder for the rest of the process (the --data-dir flag; tests use a fresh temporary
// folder each). A relative folder is taken from the current working directory at the time of the call;
// an empty one removes the override. Also closes the preference store so the next access opens the
// store in the new folder.
void set_data_folder(const std::filesystem::path& folder);

}  // namespace platform
