#pragma once
// Opens the game's few web addresses in the desktop's browser. Only the addresses named in the game's
// link settings can be opened, only http:// and https:// ones, and never one containing a space or a
// control character. The desktop opener is started directly with an argument vector
// ({"xdg-open", address}), never through a shell, so no address can become a command.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class NamedLink { store_listing, app_page, privacy_policy, video_channel };

// The game's link settings; an empty address means that link is not available.
struct LinkSettings {
    std::string store_listing;
    std::string app_page;
    std::string privacy_policy;
    std::string video_channel;

    const std::string& address(NamedLink link) const;
};

// True for an http:// or https:// address (scheme in any case) with something after the "//", free of
// spaces, control characters (below 0x20 and 0x7f) and non-ASCII bytes.
bool is_openable_web_address(std::string_view address);

// Starts a program with the given argument vector (argv[0] is the program, looked up on PATH) and
// reports whether it started. Tests install one that records instead.
using LinkLauncher = std::function<bool(const std::vector<std::string>& arguments)>;

// The real launcher: posix_spawnp with no shell, descriptors above stderr closed in the child, the
// child reaped in the background so no zombie stays.
bool spawn_desktop_opener(const std::vector<std::string>& arguments);

class LinkOpener {
public:
    explicit LinkOpener(LinkSettings settings, LinkLauncher launcher = spawn_desktop_opener);

    // Opens a named link. False (and one log line) when it is not set, not openable, or the launch fails.
    bool open(NamedLink link);
    // Opens `address` only when it is exactly one of the settings' addresses and openable.
    bool open_address(std::string_view address);

    const LinkSettings& settings() const { return settings_; }

private:
    bool launch(const std::string& address);

    LinkSettings settings_;
    LinkLauncher launcher_;
};

}  // namespace platform
