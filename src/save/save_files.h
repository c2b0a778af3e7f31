#pragma once
// One file per weapon and per mission: data folder + "/" + name + ".dat", holding one record.
// A name that is not a single safe file name (see platform::is_safe_file_name), or one too long to
// leave room for the temporary file beside it, gets no file I/O at all: its values stay in memory and
// one log line per run names it.
//
// Writes are handed to the storage writer thread (storage_writer.h) and return at once; a read in the
// same run sees them. Nothing is written in a read-only run (data_folder_lock.h).
//
// Reads have four outcomes. An undecodable file (cut short, corrupt, hostile, the other record kind,
// too large) is first renamed to "<name>.dat.bad", replacing an older one, so nothing is lost;
// callers then handle it exactly like a missing file and write a fresh one. An unreadable file (it
// exists but cannot be opened or read now) is left alone: one log line, and every write to it is
// skipped for the rest of the run, so the scene's values in memory never replace the player's.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/game_files.h"
#include "save/save_records.h"

namespace save {

// The file for `name`, or nothing when `name` cannot be a file name. Does no I/O.
std::optional<std::filesystem::path> save_file_path(std::string_view name);

// The longest name that gets a file ("<name>.dat" and its temporary name must fit the file system).
inline constexpr std::size_t max_save_name_bytes = platform::max_game_file_name_bytes - 4;

enum class LoadStatus {
    loaded,       // `record` holds the file's values
    missing,      // no file (or a name that cannot have one)
    undecodable,  // the file was moved to .bad; `reason` says why it could not be decoded
    unreadable,   // the file is there but cannot be read now; left alone, writes to it are skipped
};

template <class Record>
struct LoadResult {
    LoadStatus status = LoadStatus::missing;
    Record record{};     // the decoded values when loaded, default values otherwise
    std::string reason;  // set when undecodable
};

// Atomic replace: after a crash or a failed write the old file is still whole. True when the write
// was handed over (or was already on disk); false when nothing will be written (a refused name, a
// read-only run, an unreadable file).
bool write_weapon_file(std::string_view name, const serialized_objects& record);
bool write_mission_file(std::string_view name, const serialized_data& record);

LoadResult<serialized_objects> read_weapon_file(std::string_view name);
LoadResult<serialized_data> read_mission_file(std::string_view name);

}  // namespace save
