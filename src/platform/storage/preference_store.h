#pragma once
// The per-installation key-value store: typed 32-bit integers, floats and strings under
// case-sensitive keys, kept in one SQLite file in the data folder. The empty key "" is an ordinary key
// (the money balance lives there). Absent keys read 0, 0.0 and "". Types are kept apart: an integer
// read through get_string reads "" and a string read through get_int reads 0.
//
// Reads come from memory. A write that changes nothing does no I/O (menus write the unchanged balance
// back every frame); a write that changes a value takes effect in memory at once and is handed to the
// storage writer thread (storage_writer.h), which commits it durably, in order, moments later. A kill
// loses at most the writes handed over in that moment; flush_storage() closes the window.
//
// A store file whose contents are unusable is moved aside (kept, renamed) and a fresh store is
// started. One that cannot be written (read-only or full folder) is read, so stored values show, and
// nothing is written to it this run. One that cannot be read at all (permissions, too many open
// files) is left alone and the run keeps values in memory. Each case logs one line.
//
// Main thread only. A write whose commit fails still takes effect in memory (the game reads its own
// writes back at once); the writer keeps it and tries again, logging the failure once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct PreferenceEntry {
    enum class Type { integer, real, text };
    std::string_view key;
    Type type = Type::integer;
    std::int32_t int_value = 0;
    float float_value = 0.0f;
    std::string_view string_value;
};

class PreferenceStore {
public:
    enum class Access { read_write, read_only };

    // Opens (or creates) the store at `file`. Never fails: on a bad file it recovers as above, and if
    // even a fresh file cannot be made it keeps values in memory only (and logs once). read_only reads
    // the stored values and never writes the file (another copy of the game owns the folder, or the
    // save-debugging command); writes then change memory only, silently.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file,
                                                 Access access = Access::read_write);
    virtual ~PreferenceStore() = default;

    virtual std::int32_t get_int(std::string_view key) const = 0;
    virtual float get_float(std::string_view key) const = 0;
    // The reference stays valid until the next write to `key` or the store closes.
    virtual const std::string& get_string(std::string_view key) const = 0;

    virtual void set_int(std::string_view key, std::int32_t value) = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual void delete_key(std::string_view key) = 0;
    virtual bool has_key(std::string_view key) const = 0;

    // Every stored entry, ordered by key bytes (for the save-debugging command; not for the frame).
    // `visit` must not write to the store.
    virtual void for_each_entry(const std::function<void(const PreferenceEntry&)>& visit) const = 0;

    // Number of SQL statements that wrote to the file since opening, not counting the set-up at open
    // (tests and benchmarks check that unchanged writes cost nothing). Waits for the writes handed over
    // so far first. Stays 0 in memory-only and read-only mode.
    virtual std::uint64_t write_count() const = 0;
};

// The process-wide store in data_folder() / "preferences.sqlite3", opened on first use; read-only
// when the data folder is (data_folder_lock.h).
PreferenceStore& preferences();

// Closes the process-wide store; the next preferences() call opens it again (tests, data folder change).
// References from an earlier preferences() call must not be used after it.
void close_preferences();

}  // namespace platform
