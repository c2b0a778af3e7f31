#pragma once
// Whole-file reads and writes for the game's small save files. Every write is atomic: a crash or a
// kill at any moment leaves either the old file or the new one, never a torn one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// True when `name` can be used as one file name inside the data folder: not empty, not "." or "..",
// and free of '/', '\\', NUL and other control characters (bytes below 0x20, 0x7f, and U+0080..U+009F
// in UTF-8). Anything else is accepted as it is ("..x", "名前", spaces); names are never escaped or
// rewritten.
bool is_safe_file_name(std::string_view name);

// Writes `bytes` to `<path>.tmp` in the same folder, flushes it, renames it over `path`, then
// flushes the folder. On any failure the old file is left as it was, the temporary file is removed,
// one log line names the path and the cause, and the result is false. A `.tmp` left by a crash is
// simply overwritten. The one late failure, the folder flush after the rename, also returns false
// (the new file is in place then, but may not survive a power cut).
bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

struct FileRead {
    enum class Status { ok, missing, too_large, error };
    Status status = Status::missing;
    std::vector<std::uint8_t> bytes;  // filled only when status == ok
};

// Reads the whole file when it holds at most `max_bytes` bytes; never allocates more than that.
// missing: no such file (or a parent is missing). too_large: larger than `max_bytes`, nothing read.
// error: anything else, including a folder or a device in the file's place, with one log line.
FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes);

// True when anything exists at `path` (following links); false on any error.
bool file_exists(const std::filesystem::path& path);

// Renames (replacing `to`); false and one log line on failure.
bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
