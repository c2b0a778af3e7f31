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
#include "platform/storage/game_files_testing.h"

namespace platform {
namespace {

std::atomic<bool> fail_before_rename{false};

std::string describe_errno(int error) {
    return std::system_category().message(error);
}

void log_write_failure(const std::filesystem::path& path, const char* step, int error) {
    log_warning("game file write failed: " + path.string() + " (" + step + ": " + describe_errno(error) +
                "); any previous file is kept");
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

// Writes the complete temporary file; 0 or the errno of the step that failed (named in `step`).
int write_temporary(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes,
                    const char*& step) {
    step = "create temporary file";
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.valid()) return errno;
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

bool write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";

    const char* step = "";
    int error = write_temporary(temporary, bytes, step);
    if (error == 0 && fail_before_rename.exchange(false)) {
        step = "injected failure before rename";
        error = EIO;
    }
    if (error == 0) {
        step = "rename over the old file";
        if (::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        log_write_failure(path, step, error);
        return false;
    }

    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (const int sync_error = sync_folder(folder)) {
        log_warning("game file write: " + path.string() +
                    " is written but its folder could not be flushed (" + describe_errno(sync_error) +
                    "); it may not survive a power loss");
        return false;
    }
    return true;
}

FileRead read_file(const std::filesystem::path& path, std::size_t max_bytes) {
    FileRead result;
    const auto fail = [&](const char* step, const std::string& cause) {
        result.status = FileRead::Status::error;
        result.bytes = {};
        log_warning("game file read failed: " + path.string() + " (" + step + ": " + cause + ")");
        return std::move(result);
    };

    // Non-blocking so that a FIFO in the file's place cannot hang the open; refused below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = FileRead::Status::missing;
            return result;
        }
        return fail("open", describe_errno(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail("stat", describe_errno(errno));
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
            return fail("read", describe_errno(errno));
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
    if (extra < 0) return fail("read", describe_errno(errno));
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
    log_warning("file rename failed: " + from.string() + " -> " + to.string() + " (" + describe_errno(errno) +
                ")");
    return false;
}

namespace testing {

void fail_next_atomic_write_before_rename() {
    fail_before_rename.store(true);
}

}  // namespace testing
}  // namespace platform
