#pragma once
// The SQLite side of the preference store: opening with recovery, loading every row, and one prepared
// statement per kind of write. Only the store uses it; game code goes through preference_store.h.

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
    // Opens or creates `file` and appends its rows to `rows`. A corrupt or unreadable file is moved
    // aside and a fresh one started. Null when no usable file can be had; every outcome other than a
    // clean open logs exactly one line.
    static std::unique_ptr<PreferenceDatabase> open(const std::filesystem::path& file,
                                                    std::vector<StoredPreference>& rows);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Each runs one statement in autocommit and returns once it is durable; false (and one log line)
    // when it failed.
    bool write_int(std::string_view key, std::int32_t value);
    bool write_float(std::string_view key, float value);
    bool write_string(std::string_view key, std::string_view value);
    bool erase(std::string_view key);

private:
    PreferenceDatabase(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* remove);
    bool run(sqlite3_stmt* statement, std::string_view key, const char* what);

    std::filesystem::path file_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    sqlite3_stmt* remove_;
};

}  // namespace platform::detail
