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
// and free of '/', '\\', NUL and other control characters. Names are never escaped or rewritten.
bool is_safe_file_name(std::string_view name);

// Writes `bytes` to `<path>.tmp` in the same folder, flushes it, renames it over `path`, then
// flushes the folder. On any failure the old file is left as it was, the temporary file is removed,
// one log line names the path and the cause, and the result is false.
bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

struct FileRead {
    enum class Status { ok, missing, too_large, error };
    Status status = Status::missing;
    std::vector<std::uint8_t> bytes;  // filled only when status == ok
};

// Reads the whole file when it holds at most `max_bytes` bytes; never allocates more than that.
FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes);

bool file_exists(const std::filesystem::path& path);

// Renames (replacing `to`); false and one log line on failure.
bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
