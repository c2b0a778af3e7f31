#include "save/save_files.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/game_files.h"
#include "platform/storage/storage_writer.h"
#include "save/nrbf_codec.h"

namespace save {
namespace {

// The bytes this process last handed over for or read from each save file. The weapon file is
// rewritten every frame while the fire control is held with no ammunition; an unchanged rewrite of a
// file that is still there is skipped, so that costs no flush to storage. Bounded by the number of
// weapons and missions.
std::unordered_map<std::string, std::vector<std::uint8_t>>& known_contents() {
    static std::unordered_map<std::string, std::vector<std::uint8_t>> contents;
    return contents;
}

// Files found intact-or-unknown but unreadable this run (permissions, too many open files): nothing is
// written over them, so the player's progress is still there when they can be read again.
std::unordered_set<std::string>& unreadable_files() {
    static std::unordered_set<std::string> files;
    return files;
}

// Names refused for file I/O, each said once per run: the weapon file is written every frame while
// the trigger is held empty, and one bad name must not flood the log.
std::unordered_set<std::string>& refused_names() {
    static std::unordered_set<std::string> names;
    return names;
}

std::optional<std::filesystem::path> path_or_log(std::string_view name, std::string_view operation) {
    std::optional<std::filesystem::path> path = save_file_path(name);
    if (!path && refused_names().emplace(name).second) {
        const bool too_long = platform::is_safe_file_name(name);
        platform::log_warning(
            "save: " + std::string(operation) + " skipped for " + platform::quoted_for_log(name, 64) + ": " +
            (too_long ? "the name is longer than " + std::to_string(max_save_name_bytes) + " bytes"
                      : std::string("not a single safe file name")) +
            "; its values stay in memory");
    }
    return path;
}

bool write_bytes(std::string_view name, std::string_view operation, std::vector<std::uint8_t> bytes) {
    const std::optional<std::filesystem::path> path = path_or_log(name, operation);
    if (!path) return false;
    // A read-only run (another copy owns the folder) was told so once, at start-up.
    if (platform::data_folder_read_only()) return false;
    const std::string key = path->string();
    if (unreadable_files().contains(key)) return false;
    auto& known = known_contents();
    if (const auto it = known.find(key);
        it != known.end() && it->second == bytes && platform::file_exists(*path)) {
        return true;
    }
    platform::StorageJob job;
    job.kind = platform::StorageJob::Kind::file;
    job.path = *path;
    job.bytes = bytes;
    platform::submit_storage_job(std::move(job));
    known[key] = std::move(bytes);
    return true;
}

// Decodes the file for `name` into a `Record`, or moves it aside when it is not a valid one.
template <class Record>
LoadResult<Record> read_record(std::string_view name, std::string_view operation) {
    LoadResult<Record> result;
    const std::optional<std::filesystem::path> path = path_or_log(name, operation);
    if (!path) return result;
    const std::string key = path->string();

    // A write still on its way to the disk is what the file holds, as far as this run is concerned.
    platform::FileRead file;
    if (platform::pending_file_bytes(*path, file.bytes)) {
        file.status = platform::FileRead::Status::ok;
    } else {
        file = platform::read_file(*path, max_save_file_bytes);
    }
    switch (file.status) {
        case platform::FileRead::Status::missing:
            unreadable_files().erase(key);
            return result;
        case platform::FileRead::Status::unreadable:
            result.status = LoadStatus::unreadable;
            result.reason = file.problem;
            if (unreadable_files().insert(key).second) {
                platform::log_warning("save: " + platform::quoted_for_log(key, 1024) + " cannot be read (" +
                                      file.problem +
                                      "); it is left as it is, and this run uses the scene's values and "
                                      "writes nothing over it");
            }
            return result;
        case platform::FileRead::Status::too_large:
            result.reason = "larger than " + std::to_string(max_save_file_bytes) + " bytes";
            break;
        case platform::FileRead::Status::error:
            result.reason = "the file cannot be read";
            break;
        case platform::FileRead::Status::ok: {
            DecodeResult decoded = decode_record(file.bytes);
            if (decoded.record && std::holds_alternative<Record>(decoded.record->value)) {
                result.status = LoadStatus::loaded;
                result.record = std::get<Record>(decoded.record->value);
                known_contents()[key] = file.bytes;
                unreadable_files().erase(key);
                return result;
            }
            result.reason = decoded.record
                                ? "holds a " + std::string(stream_class_name(decoded.record->value)) +
                                      " record, expected " + std::string(stream_class_name(Record{}))
                                : std::move(decoded.reason);
            break;
        }
    }

    result.status = LoadStatus::undecodable;
    unreadable_files().erase(key);
    known_contents().erase(key);
    const std::string shown = platform::quoted_for_log(key, 1024);
    if (platform::data_folder_read_only()) {
        platform::log_warning("save: " + shown + " cannot be decoded (" + result.reason +
                              "); left as it is in this read-only run");
        return result;
    }
    std::filesystem::path bad = *path;
    bad += ".bad";
    const bool kept = platform::rename_file(*path, bad);
    platform::log_warning("save: " + shown + " cannot be decoded (" + result.reason + "); " +
                          (kept ? "kept as " + platform::quoted_for_log(bad.string(), 1024)
                                : std::string("could not be moved aside")));
    return result;
}

}  // namespace

std::optional<std::filesystem::path> save_file_path(std::string_view name) {
    if (!platform::is_safe_file_name(name) || name.size() > max_save_name_bytes) return std::nullopt;
    std::filesystem::path path = platform::data_folder() / std::string(name);
    path += ".dat";
    return path;
}

bool write_weapon_file(std::string_view name, const serialized_objects& record) {
    return write_bytes(name, "weapon file write", encode_record(record));
}

bool write_mission_file(std::string_view name, const serialized_data& record) {
    return write_bytes(name, "mission file write", encode_record(record));
}

LoadResult<serialized_objects> read_weapon_file(std::string_view name) {
    return read_record<serialized_objects>(name, "weapon file read");
}

LoadResult<serialized_data> read_mission_file(std::string_view name) {
    return read_record<serialized_data>(name, "mission file read");
}

}  // namespace save
