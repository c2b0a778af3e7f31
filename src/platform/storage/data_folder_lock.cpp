/*
 * Decides once per data folder whether this process may write there, by holding an exclusive flock
 * on a file inside it. The answer, good or bad, is kept until release_data_folder_lock(), and
 * data_folder_read_only() only reports it. The lock lasts as long as the descriptor stays open, so
 * the kernel frees it even after a crash, and the file left behind does not block the next run.
 */
#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/game_files.h"

namespace platform {
namespace {

// An empty answer means nobody has asked yet. fd is set only when the answer is owned, and is -1
// otherwise.
struct LockState {
    std::optional<DataFolderLock> answer;
    int fd = -1;
};

std::mutex lock_mutex;

LockState& state() {
    static LockState instance;
    return instance;
}

// Holding the lock, nobody else writes here: a temporary file is a leftover of a killed write.
void remove_stale_temporaries(const std::filesystem::path& folder) {
    std::error_code error;
    // If the folder cannot be listed, the iterator starts at its end and nothing is removed.
    // Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!is_atomic_write_temporary(entry.path().filename().string())) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);  // a link is removed, never followed
    }
}

// Reads the leading digits that the holder wrote: "4321\n" gives 4321. A failed read or an empty
// file, as in the moment between the holder's truncate and write, gives the wording without a
// number.
std::string other_process(int fd) {
    char text[32] = {};
    const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < count && text[i] >= '0' && text[i] <= '9'; ++i)
        pid += text[i];
    return pid.empty() ? "another copy of the game" : "another copy of the game (process " + pid + ")";
}

DataFolderLock take(const std::filesystem::path& folder, LockState& current) {
    const std::filesystem::path file = folder / "borough.lock";
    const std::string shown = quoted_for_log(folder.string(), 1024);
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game exits. O_NOFOLLOW makes the open fail if the lock file is a symbolic
    // link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        // Reading is still fine where the lock file cannot be opened for writing.
        log_warning("data folder: " + shown + " cannot be written (" + std::system_category().message(error) +
                    "); stored progress is shown, but nothing will be saved this run");
        return DataFolderLock::not_writable;
    }
    int locked = 0;
    // LOCK_NB makes a second copy get its answer at once instead of waiting for the first to exit;
    // only an interrupted call is retried.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        // Saved first because the calls that follow may change errno. The holder's number must
        // also be read before the descriptor is closed.
        const int error = errno;
        const std::string owner = error == EWOULDBLOCK ? other_process(fd) : "";
        ::close(fd);
        if (error == EWOULDBLOCK) {
            log_warning("data folder: " + shown + " is in use by " + owner +
                        "; this copy runs read-only: stored progress is shown, but nothing will be saved");
            return DataFolderLock::in_use;
        }
        log_warning("data folder: " + shown + " cannot be locked (" + std::system_category().message(error) +
                    "); this copy runs read-only: stored progress is shown, but nothing will be saved");
        return DataFolderLock::not_writable;
    }
    // Who holds it, for the message a second copy prints. Best effort: the lock is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
        static_cast<void>(ignored);
    }
    current.fd = fd;
    // Must come after the lock is won: earlier, it could delete a temporary file that another
    // running copy is still writing.
    remove_stale_temporaries(folder);
    return DataFolderLock::owned;
}

}  // namespace

DataFolderLock lock_data_folder() {
    // Copied, as the reference is good only until the next set_data_folder(). The call comes
    // before lock_mutex is taken, so the folder's own mutex is not held together with this one.
    const std::filesystem::path folder = data_folder();
    const std::lock_guard lock(lock_mutex);
    LockState& current = state();
    // A refusal is kept as well: this copy stays read-only even if the other one exits. Asking
    // again would also conflict with our own lock, since flock treats a second open of the file as
    // a separate holder.
    if (!current.answer) current.answer = take(folder, current);
    return *current.answer;
}

// False until lock_data_folder() has been called, because this does not try to take the lock
// itself.
bool data_folder_read_only() {
    const std::lock_guard lock(lock_mutex);
    const LockState& current = state();
    return current.answer && *current.answer != DataFolderLock::owned;
}

void release_data_folder_lock() {
    const std::lock_guard lock(lock_mutex);
    LockState& current = state();
    // Closing the descriptor gives up the lock. The reset then lets the next lock_data_folder()
    // try afresh, perhaps in another folder.
    if (current.fd >= 0) ::close(current.fd);
    current = LockState{};
}

}  // namespace platform
