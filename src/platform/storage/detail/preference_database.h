#pragma once
// The SQLite side of the preference store: opening with recovery, loading every row, and one prepared
// statement per kind of write. Only the store uses it; game code goes through preference_store.h.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::detail {

struct StoredPreference {
    std::string key;
    PreferenceEntry::Type type = PreferenceEntry::Type::integer;
    std::int32_t int_value = 0;
    float float_value = 0.0f;
    std::string string_value;
};

class PreferenceDatabase {
public:
    // Opens or creates `file` and appends its rows to `rows`. A file whose contents are unusable is
    // moved aside and a fresh one started. One that cannot be written now (read-only or full folder)
    // is read without writing, and one that cannot be opened or read at all (permissions, too many
    // open files, locked) is left alone. Null when no writable file can be had; every outcome other
    // than a clean open logs exactly one line.
    static std::unique_ptr<PreferenceDatabase> open(const std::filesystem::path& file,
                                                    std::vector<StoredPreference>& rows);

    // Reads every row of `file` without writing anything (the folder may be read-only, or another
    // copy of the game may own it). False, with `problem` set, when the file cannot be read; a
    // missing file is read as empty.
    static bool read_only(const std::filesystem::path& file, std::vector<StoredPreference>& rows,
                          std::string& problem);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Each runs one statement in autocommit and returns once it is durable; false, with the one line
    // that says why in `failure`, when it failed. Called from the storage writer thread only.
    bool write_int(std::string_view key, std::int32_t value, std::string& failure);
    bool write_float(std::string_view key, float value, std::string& failure);
    bool write_string(std::string_view key, std::string_view value, std::string& failure);
    bool erase(std::string_view key, std::string& failure);

    // Statements that wrote to the file and succeeded.
    std::uint64_t statements() const { return statements_.load(); }

private:
    PreferenceDatabase(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* remove);
    bool run(sqlite3_stmt* statement, std::string_view key, const char* what, std::string& failure);

    std::filesystem::path file_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    sqlite3_stmt* remove_;
    std::atomic<std::uint64_t> statements_{0};
};

}  // namespace platform::detail
