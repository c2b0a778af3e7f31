#pragma once
// One file per weapon and per mission: data folder + "/" + name + ".dat", holding one record.
// A name that is not a single safe file name (see platform::is_safe_file_name) gets no file I/O at
// all: its values stay in memory and each refused call writes one log line.
//
// Reads have three outcomes. An undecodable file (cut short, corrupt, hostile, the other record
// kind, too large) is first renamed to "<name>.dat.bad", replacing an older one, so nothing is lost;
// callers then handle it exactly like a missing file and write a fresh one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "save/save_records.h"

namespace save {

// The file for `name`, or nothing when `name` cannot be a file name. Does no I/O.
std::optional<std::filesystem::path> save_file_path(std::string_view name);

enum class LoadStatus {
    loaded,       // `record` holds the file's values
    missing,      // no file (or a name that cannot have one)
    undecodable,  // the file was moved to .bad; `reason` says why it could not be decoded
};

template <class Record>
struct LoadResult {
    LoadStatus status = LoadStatus::missing;
    Record record{};     // the decoded values when loaded, default values otherwise
    std::string reason;  // set when undecodable
};

// Atomic replace: after a crash or a failed write the old file is still whole. False (and one log
// line) when nothing was written.
bool write_weapon_file(std::string_view name, const serialized_objects& record);
bool write_mission_file(std::string_view name, const serialized_data& record);

LoadResult<serialized_objects> read_weapon_file(std::string_view name);
LoadResult<serialized_data> read_mission_file(std::string_view name);

}  // namespace save
