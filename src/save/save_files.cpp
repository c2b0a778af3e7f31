#include "save/save_files.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/game_files.h"
#include "save/nrbf_codec.h"

namespace save {
namespace {

// The bytes this process last wrote to or read from each save file. The weapon file is rewritten
// every frame while the fire control is held with no ammunition; an unchanged rewrite of a file
// that is still there is skipped, so that costs no flush to storage. Bounded by the number of
// weapons and missions.
std::unordered_map<std::string, std::vector<std::uint8_t>>& known_contents() {
    static std::unordered_map<std::string, std::vector<std::uint8_t>> contents;
    return contents;
}

std::optional<std::filesystem::path> path_or_log(std::string_view name, std::string_view operation) {
    std::optional<std::filesystem::path> path = save_file_path(name);
    if (!path) {
        platform::log_warning("save: " + std::string(operation) + " skipped for " +
                              platform::quoted_for_log(name) + ": not a single safe file name");
    }
    return path;
}

bool write_bytes(std::string_view name, std::string_view operation, std::vector<std::uint8_t> bytes) {
    const std::optional<std::filesystem::path> path = path_or_log(name, operation);
    if (!path) return false;
    auto& known = known_contents();
    const std::string key = path->string();
    if (const auto it = known.find(key);
        it != known.end() && it->second == bytes && platform::file_exists(*path)) {
        return true;
    }
    if (!platform::write_file_atomic(*path, bytes)) {
        known.erase(key);
        return false;
    }
    known[key] = std::move(bytes);
    return true;
}

// Decodes the file for `name` into a `Record`, or moves it aside when it is not a valid one.
template <class Record>
LoadResult<Record> read_record(std::string_view name, std::string_view operation) {
    LoadResult<Record> result;
    const std::optional<std::filesystem::path> path = path_or_log(name, operation);
    if (!path) return result;

    const platform::FileRead file = platform::read_file(*path, max_save_file_bytes);
    switch (file.status) {
        case platform::FileRead::Status::missing:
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
                known_contents()[path->string()] = file.bytes;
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
    known_contents().erase(path->string());
    std::filesystem::path bad = *path;
    bad += ".bad";
    const bool kept = platform::rename_file(*path, bad);
    platform::log_warning("save: " + path->string() + " cannot be decoded (" + result.reason + "); " +
                          (kept ? "kept as " + bad.string() : std::string("could not be moved aside")));
    return result;
}

}  // namespace

std::optional<std::filesystem::path> save_file_path(std::string_view name) {
    if (!platform::is_safe_file_name(name)) return std::nullopt;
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
