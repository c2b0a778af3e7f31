/*
 * Turns a link request into a started process, or into false and a log line. Both public ways in
 * check the address form and then meet in launch(), which hands the argument vector to the
 * installed launcher; open() starts from a named setting, while open_address() must first find its
 * text among the settings. The default launcher spawns the program and leaves a detached thread to
 * collect its exit.
 */
#include "platform/services/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/log/log.h"
#include "platform/log/log_text.h"

extern char** environ;

namespace platform {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case. The cast matters because
// tolower() is undefined for negative char values.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

void refuse(std::string_view address, std::string_view why) {
    log("links: refused " + quoted_for_log(address, 200) + ": " + std::string(why));
}

}  // namespace

const std::string& LinkSettings::address(NamedLink link) const {
    switch (link) {
        case NamedLink::store_listing:
            return store_listing;
        case NamedLink::app_page:
            return app_page;
        case NamedLink::privacy_policy:
            return privacy_policy;
        case NamedLink::video_channel:
            return video_channel;
    }
    // Reached only by a value outside the enumerators.
    return store_listing;
}

bool is_openable_web_address(std::string_view address) {
    std::size_t rest = 0;
    if (starts_with_ignoring_case(address, "https://")) {
        rest = 8;
    } else if (starts_with_ignoring_case(address, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (address.size() <= rest || address[rest] == '/') return false;  // no host
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool spawn_desktop_opener(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) return false;
    // These pointers borrow the strings in `arguments`, which must stay unchanged until the spawn
    // call returns. The closing null marks the end of the vector, hence the extra reserved slot.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // The browser must not inherit the game's open files (the preference database among them).
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    // posix_spawnp returns the error number itself instead of setting errno. Success says that the
    // program started, not that a page opened.
    const int result = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return false;

    // Waiting here would hold up the caller until the opener exits. The thread outlives this call,
    // so it takes the process id by value; a wait interrupted by a signal is retried, and the exit
    // status is not used.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

LinkOpener::LinkOpener(LinkSettings settings, LinkLauncher launcher)
    : settings_(std::move(settings)), launcher_(std::move(launcher)) {}

bool LinkOpener::open(NamedLink link) {
    const std::string& address = settings_.address(link);
    if (address.empty()) {
        log("links: refused a link that has no address in the settings");
        return false;
    }
    if (!is_openable_web_address(address)) {
        refuse(address, "only plain http(s) addresses are opened");
        return false;
    }
    return launch(address);
}

bool LinkOpener::open_address(std::string_view address) {
    bool listed = false;
    for (NamedLink link : {NamedLink::store_listing, NamedLink::app_page, NamedLink::privacy_policy,
                           NamedLink::video_channel}) {
        const std::string& known = settings_.address(link);
        // The comparison is exact, so a different letter case or an added trailing slash is
        // refused. Unset links are skipped, or an empty `address` would match one.
        if (!known.empty() && known == address) listed = true;
    }
    if (!listed) {
        refuse(address, "not one of the game's links");
        return false;
    }
    if (!is_openable_web_address(address)) {
        refuse(address, "only plain http(s) addresses are opened");
        return false;
    }
    return launch(std::string(address));
}

bool LinkOpener::launch(const std::string& address) {
    // An empty launcher counts as a failed start; calling it would throw std::bad_function_call.
    if (!launcher_ || !launcher_({"xdg-open", address})) {
        refuse(address, "the desktop opener could not be started");
        return false;
    }
    return true;
}

}  // namespace platform
