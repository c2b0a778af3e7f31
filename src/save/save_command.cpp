/*
 * Prints saved state as JSON for the command line. run_save_command picks a subcommand from the
 * words: show_file reads and decodes one file, while show_prefs walks the preference store entry
 * by entry. Both build ordered JSON objects and print them through one_line, so each object takes
 * one line with its fields in insertion order. Results go to `out`, failures to `err`, and the
 * return value is the exit status.
 */
#include "save/save_command.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/storage/data_folder.h"
#include "platform/storage/game_files.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_writer.h"
#include "save/nrbf_codec.h"

namespace save {
namespace {

using Json = nlohmann::ordered_json;

// Goes to `out` with status 0 when help is asked for, and to `err` with status 2 when the words
// fit no command.
constexpr std::string_view usage =
    "usage: borough save show FILE.dat   print a weapon or mission file as JSON\n"
    "       borough save show-prefs      print the preference store, one JSON object per line\n";

// Stored strings and library names are arbitrary bytes: invalid UTF-8 is printed as U+FFFD rather
// than failing the dump.
std::string one_line(const Json& json) {
    // An indent of -1 puts everything on one line, and `false` leaves non-ASCII characters
    // unescaped. The library's default error handler would throw on invalid UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The working folder wins over the data folder. A path with a folder part is used as given even if
// it does not exist, so "./a.dat" never falls back, while a bare "a.dat" can.
std::filesystem::path resolve(std::string_view argument) {
    const std::filesystem::path given{std::string(argument)};
    std::error_code ignored;
    // The error_code overload does not throw; a check that fails counts as not found.
    if (std::filesystem::exists(given, ignored) || given.has_parent_path()) return given;
    return platform::data_folder() / given;
}

Json to_json(const DecodedRecord& decoded) {
    Json json;
    json["class"] = stream_class_name(decoded.value);
    json["library"] = decoded.library_name;
    json["library_id"] = decoded.library_id;
    // The pointer is null when the record is a mission, so the std::get in the other branch finds
    // the type it asks for.
    if (const auto* weapon = std::get_if<serialized_objects>(&decoded.value)) {
        json["gun_prize_data"] = weapon->gun_prize_data;
        json["total_bullets_data"] = weapon->total_bullets_data;
        json["clip_size_data"] = weapon->clip_size_data;
        json["damage_data"] = weapon->damage_data;
        json["gun_range_data"] = weapon->gun_range_data;
        json["equipped_or_not"] = weapon->equipped_or_not;
    } else {
        json["mission_clear_data"] = std::get<serialized_data>(decoded.value).mission_clear_data;
    }
    return json;
}

int show_file(std::string_view argument, std::ostream& out, std::ostream& err) {
    const std::filesystem::path path = resolve(argument);
    // Uses the decoder's own size cap, so a file that is too large is turned away at the read.
    const platform::FileRead file = platform::read_file(path, max_save_file_bytes);
    std::string reason;
    // A missing or unreadable file returns with its own message. The other failures only set
    // `reason` and leave the switch for the shared "cannot be decoded" line; success returns 0
    // from inside.
    switch (file.status) {
        case platform::FileRead::Status::missing:
            err << "save show: " << path.string() << ": no such file\n";
            return 1;
        case platform::FileRead::Status::too_large:
            reason = "larger than " + std::to_string(max_save_file_bytes) + " bytes";
            break;
        case platform::FileRead::Status::error:
            reason = "the file cannot be read";
            break;
        case platform::FileRead::Status::unreadable:
            err << "save show: " << path.string() << ": cannot be read: " << file.problem << '\n';
            return 1;
        case platform::FileRead::Status::ok: {
            const DecodeResult decoded = decode_record(file.bytes);
            if (decoded.record) {
                out << one_line(to_json(*decoded.record)) << '\n';
                return 0;
            }
            reason = decoded.reason;
            break;
        }
    }
    err << "save show: " << path.string() << ": cannot be decoded: " << reason << '\n';
    return 1;
}

// Read-only and without the data folder's lock, so it works beside a running game and changes nothing.
int show_prefs(std::ostream& out) {
    const std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::open(
        platform::data_folder() / "preferences.sqlite3", platform::PreferenceStore::Access::read_only);
    // Each entry is printed as it is visited, so the output order is the store's and no full list
    // is built.
    store->for_each_entry([&out](const platform::PreferenceEntry& entry) {
        Json json;
        json["key"] = std::string(entry.key);
        // The type is printed beside the value so that, for example, the integer 5 and the float 5
        // stay distinct for a script reading the output.
        switch (entry.type) {
            case platform::PreferenceEntry::Type::integer:
                json["type"] = "int";
                json["value"] = entry.int_value;
                break;
            case platform::PreferenceEntry::Type::real:
                json["type"] = "float";
                json["value"] = entry.float_value;
                break;
            case platform::PreferenceEntry::Type::text:
                json["type"] = "string";
                json["value"] = std::string(entry.string_value);
                break;
        }
        out << one_line(json) << '\n';
    });
    return 0;
}

}  // namespace

// The flush has to come before either command, since both read what is in storage and would miss
// writes still queued.
int run_save_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    platform::flush_storage();  // this process's own writes first, when run in-process
    if (args.size() == 1 && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
        out << usage;
        return 0;
    }
    // The size is tested before args[0] is touched, so an empty list falls through to the usage
    // error, as do extra words.
    if (args.size() == 2 && args[0] == "show") return show_file(args[1], out, err);
    if (args.size() == 1 && args[0] == "show-prefs") return show_prefs(out);
    err << usage;
    return 2;
}

}  // namespace save
