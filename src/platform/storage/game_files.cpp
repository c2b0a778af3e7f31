#include "platform/storage/game_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/game_files_testing.h"

namespace platform {
namespace {

std::atomic<bool> fail_before_rename{false};

std::string describe_errno(int error) {
    return std::system_category().message(error);
}

std::string write_failure(const std::filesystem::path& path, const char* step, int error) {
    return "game file write failed: " + quoted_for_log(path.string(), 1024) + " (" + step + ": " +
           describe_errno(error) + "); any previous file is kept";
}

// Closes on scope exit; close errors that matter are checked explicitly before that.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    int close_now() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A regular file that accepts nothing is full; never spin on it.
        if (result == 0) return ENOSPC;
        written += static_cast<std::size_t>(result);
    }
    return 0;
}

int sync_descriptor(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Unique per process and per write, so two copies of the game (or two threads) never write into
// one temporary file, and a crash leaves at most one stale file per interrupted write.
std::filesystem::path temporary_name(const std::filesystem::path& path) {
    static std::atomic<std::uint64_t> next{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1));
    return temporary;
}

// Creates and fills a fresh temporary file; 0 or the errno of the step that failed (named in `step`).
// Exclusive and no-follow: whatever already sits at the name (a stale file, a planted link) makes the
// create fail instead of being written through, and the caller tries the next name.
int write_temporary(const std::filesystem::path& path, std::filesystem::path& temporary,
                    std::span<const std::uint8_t> bytes, const char*& step) {
    step = "create temporary file";
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporary_name(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        temporary.clear();  // nothing of ours to remove
        return error;
    }
    FileDescriptor file(fd);
    step = "write temporary file";
    if (const int error = write_all(file.get(), bytes)) return error;
    step = "flush temporary file";
    if (const int error = sync_descriptor(file.get())) return error;
    step = "close temporary file";
    return file.close_now();
}

int sync_folder(const std::filesystem::path& folder) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) return errno;
    const int error = sync_descriptor(directory.get());
    // Some file systems cannot flush a folder at all; the rename is then as durable as they allow.
    return error == EINVAL ? 0 : error;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::string& failure) {
    failure.clear();
    if (path.filename().native().size() > max_game_file_name_bytes) {
        failure = "game file write refused: " + quoted_for_log(path.filename().string(), 64) +
                  " is longer than " + std::to_string(max_game_file_name_bytes) + " bytes";
        return false;
    }
    std::filesystem::path temporary;
    const char* step = "";
    int error = write_temporary(path, temporary, bytes, step);
    if (error == 0 && fail_before_rename.exchange(false)) {
        step = "injected failure before rename";
        error = EIO;
    }
    if (error == 0) {
        step = "rename over the old file";
        if (::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        failure = write_failure(path, step, error);
        return false;
    }

    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (const int sync_error = sync_folder(folder)) {
        failure = "game file write: " + quoted_for_log(path.string(), 1024) +
                  " is written but its folder could not be flushed (" + describe_errno(sync_error) +
                  "); it may not survive a power loss";
        return false;
    }
    return true;
}

bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::string failure;
    if (write_file_atomic(path, bytes, failure)) return true;
    log_warning(failure);
    return false;
}

bool is_atomic_write_temporary(std::string_view file_name) {
    const std::size_t mark = file_name.rfind(".tmp-");
    if (mark == std::string_view::npos || mark == 0) return false;
    const std::string_view rest = file_name.substr(mark + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
    }
    return true;
}

FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileRead result;
    // Not a regular file where one should be: said here, since every caller treats it alike.
    const auto fail = [&](const char* step, const std::string& cause) {
        result.status = FileRead::Status::error;
        result.bytes = {};
        result.problem = std::string(step) + ": " + cause;
        log_warning("game file read failed: " + quoted_for_log(path.string(), 1024) + " (" + result.problem +
                    ")");
        return std::move(result);
    };
    // The file may be intact; only this moment (or this user) cannot read it. Never logged here.
    const auto unreadable = [&](const char* step, int error) {
        result.status = FileRead::Status::unreadable;
        result.bytes = {};
        result.problem = std::string(step) + ": " + describe_errno(error);
        return std::move(result);
    };

    // Non-blocking so that a FIFO in the file's place cannot hang the open; refused below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = FileRead::Status::missing;
            return result;
        }
        return unreadable("open", errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return unreadable("stat", errno);
    if (!S_ISREG(info.st_mode)) {
        return fail("stat", S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        result.status = FileRead::Status::too_large;
        return result;
    }

    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t count = ::read(file.get(), result.bytes.data() + got, result.bytes.size() - got);
        if (count < 0) {
            if (errno == EINTR) continue;
            return unreadable("read", errno);
        }
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    result.bytes.resize(got);
    // Our own writers replace files by rename, so growth while reading means someone else is appending.
    std::uint8_t probe = 0;
    ssize_t extra = 0;
    do {
        extra = ::read(file.get(), &probe, 1);
    } while (extra < 0 && errno == EINTR);
    if (extra < 0) return unreadable("read", errno);
    if (extra > 0) return fail("read", "the file grew while it was read");
    result.status = FileRead::Status::ok;
    return result;
}

bool file_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    log_warning("file rename failed: " + quoted_for_log(from.string(), 1024) + " -> " +
                quoted_for_log(to.string(), 1024) + " (" + describe_errno(errno) + ")");
    return false;
}

namespace testing {

void fail_next_atomic_write_before_rename() {
    fail_before_rename.store(true);
}

}  // namespace testing
}  // namespace platform
