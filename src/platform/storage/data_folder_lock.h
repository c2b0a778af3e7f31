#pragma once
// One running copy of the game owns the data folder at a time. The first takes a lock on
// "<data folder>/borough.lock" and holds it until it exits; a second copy on the same folder, or a
// run whose folder cannot be written at all, runs read-only: it shows the stored progress and writes
// nothing (preferences, save files, settings), and says so in one line. Reading tools (`borough save
// show`) never take the lock and work beside a running game.

namespace platform {

enum class DataFolderLock {
    owned,         // this run may write
    in_use,        // another copy of the game holds the folder: read-only
    not_writable,  // the lock file cannot be made (read-only or full folder, permissions): read-only
};

// Takes the lock for data_folder() (once; later calls return the first answer until the folder
// changes). Whoever owns the folder also removes temporary files that an interrupted write left.
DataFolderLock lock_data_folder();

// True when this run must write nothing into the data folder.
bool data_folder_read_only();

// Lets go of the lock and forgets the answer (set_data_folder() calls it; so do tests).
void release_data_folder_lock();

}  // namespace platform
