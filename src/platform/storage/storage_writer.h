#pragma once
// The one thread that does the game's durable writes (preference commits and atomic file replaces),
// so a frame only hands a write over and never waits on the disk. Writes run in the order they were
// handed over. A write that fails is kept (the newest value per key or file) and tried again after
// the next write that succeeds and at least once a second; its first failure is logged once, and a
// later success says so in one line. Pause and quit call flush_storage().

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

namespace detail {
class PreferenceDatabase;
}

struct StorageJob {
    enum class Kind { preference_int, preference_float, preference_string, preference_erase, file };
    Kind kind = Kind::file;
    detail::PreferenceDatabase* database = nullptr;  // preference jobs only
    std::string key;                                 // the preference key
    std::int32_t int_value = 0;
    float float_value = 0.0f;
    std::string text;                     // preference_string
    std::filesystem::path path;           // file
    std::vector<std::uint8_t> bytes;      // file
    bool earlier_attempt_failed = false;  // set by the writer
};

// Hands `job` to the writer thread (started on first use). Returns at once.
void submit_storage_job(StorageJob job);

// Waits until every write handed over so far has been tried, and tries the failing ones once more.
// True when nothing is left failing. For pause, quit, tests and benchmarks; never on a frame.
bool flush_storage();

// The newest bytes handed over for `path` that may not be on disk yet (queued, being written, or
// failing and kept for a retry): a read of the file must see them, not the disk. False when none.
bool pending_file_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Flushes, then drops any failing write kept for `database` (it is being closed).
void forget_storage_jobs_of(const detail::PreferenceDatabase* database);

}  // namespace platform
