#pragma once
// Whole-file reads and writes for the game's small save files. Every write is atomic: a crash or a
// kill at any moment leaves either the old file or the new one, never a torn one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when `name` can be used as one file name inside the data folder: not empty, not "." or "..",
// and free of '/', '\\', NUL and other control characters (bytes below 0x20, 0x7f, and U+0080..U+009F
// in UTF-8). Anything else is accepted as it is ("..x", "名前", spaces); names are never escaped or
// rewritten.
bool is_safe_file_name(std::string_view name);

// The longest file name (the last path component, in bytes) write_file_atomic accepts: the file
// system's 255 less room for the temporary name beside it.
inline constexpr std::size_t max_game_file_name_bytes = 200;

// Writes `bytes` to a new temporary file beside `path` ("<name>.tmp-<process>-<n>", created
// exclusively and never through a link, so two writers never share one and a planted link is not
// followed), flushes it, renames it over `path`, then flushes the folder. On any failure the old file
// is left as it was, the temporary file is removed, one log line names the path and the step that
// failed, and the result is false. The one late failure, the folder flush after the rename, also
// returns false (the new file is in place then, but may not survive a power cut).
bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The same, but a failure's one line goes to `failure` instead of the log (a writer that retries
// says it once, not at every attempt). `failure` is cleared on success.
bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& failure);

// True for the temporary names write_file_atomic makes. A crash can leave one behind; whoever holds
// the data folder's lock may remove them.
bool is_atomic_write_temporary(std::string_view file_name);

struct FileRead {
    enum class Status { ok, missing, too_large, error, unreadable };
    Status status = Status::missing;
    std::vector<std::uint8_t> bytes;  // filled only when status == ok
    std::string problem;              // why, for error and unreadable
};

// Reads the whole file when it holds at most `max_bytes` bytes; never allocates more than that.
// missing: no such file (or a parent is missing). too_large: larger than `max_bytes`, nothing read.
// unreadable: the file may well be fine but cannot be opened or read now (permissions, too many open
// files, an I/O error); nothing is logged, since only the caller knows what the run does about it.
// error: something that is not a regular file is in the file's place, or it grew while read; one log
// line.
FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes);

// True when anything exists at `path` (following links); false on any error.
bool file_exists(const std::filesystem::path& path);

// Renames (replacing `to`); false and one log line on failure.
bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
