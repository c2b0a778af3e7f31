#include "platform/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/data_folder_testing.h"
#include "platform/storage/preference_store.h"

namespace platform {
namespace {

// Worker threads (an analytics sink, say) may ask for the folder while the main thread first does.
std::mutex folder_mutex;

struct FolderState {
    std::optional<std::filesystem::path> folder;
    bool created = false;
    bool creation_failure_logged = false;
};

FolderState& state() {
    static FolderState instance;
    return instance;
}

const char* non_empty_env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::filesystem::path home_folder() {
    if (const char* home = non_empty_env("HOME")) return home;
    // Services and some sandboxes run without $HOME; the password database still knows it.
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') {
        return entry->pw_dir;
    }
    return {};
}

// Made absolute once, so a later change of the working directory cannot move the folder.
std::filesystem::path absolute_or_as_is(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute;
}

std::filesystem::path resolve_from_environment() {
    if (const char* explicit_folder = non_empty_env("BOROUGH_DATA_DIR")) {
        return absolute_or_as_is(explicit_folder);
    }
    // The base-directory convention says a relative $XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "borough";
    }
    std::filesystem::path home = home_folder();
    if (!home.empty()) return home / ".local" / "share" / "borough";
    log_warning("data folder: no home folder is known; using ./borough-data");
    return absolute_or_as_is("borough-data");
}

void create_if_missing(FolderState& current) {
    if (current.created) return;
    std::error_code error;
    std::filesystem::create_directories(*current.folder, error);
    if (!error && std::filesystem::is_directory(*current.folder, error)) {
        current.created = true;
        return;
    }
    // Retried on every call (the folder may become creatable), but reported only once.
    if (!current.creation_failure_logged) {
        current.creation_failure_logged = true;
        log_warning("data folder: cannot create " + current.folder->string() + ": " +
                    (error ? error.message() : std::string("a file of that name is in the way")));
    }
}

}  // namespace

const std::filesystem::path& data_folder() {
    const std::lock_guard lock(folder_mutex);
    FolderState& current = state();
    if (!current.folder) current.folder = resolve_from_environment();
    create_if_missing(current);
    return *current.folder;
}

void set_data_folder(const std::filesystem::path& folder) {
    close_preferences();
    release_data_folder_lock();
    const std::lock_guard lock(folder_mutex);
    FolderState& current = state();
    current = FolderState{};
    // An empty folder (an empty --data-dir) means no override: the environment decides.
    if (!folder.empty()) current.folder = absolute_or_as_is(folder);
}

namespace testing {

void forget_data_folder() {
    close_preferences();
    release_data_folder_lock();
    const std::lock_guard lock(folder_mutex);
    state() = FolderState{};
}

}  // namespace testing
}  // namespace platform
