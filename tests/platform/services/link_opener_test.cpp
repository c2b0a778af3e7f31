/*
 * Checks that the link opener starts the system's opener for listed web addresses and refuses
 * everything else with one log line. An address must match an entry in the settings exactly and
 * also pass the rules on its form. A recording launcher takes the place of the real one, so the
 * tests read the exact arguments that would have been run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/link_opener.h"
#include "test_world.h"

using platform::LinkOpener;
using platform::LinkSettings;
using platform::NamedLink;

namespace {

// These four addresses are the whole allowed list for an opener built from them.
LinkSettings game_links() {
    LinkSettings links;
    links.store_listing = "https://store.example.com/developer?id=borough";
    links.app_page = "https://store.example.com/app/borough";
    links.privacy_policy = "http://borough.example.com/privacy";
    links.video_channel = "https://video.example.com/@borough";
    return links;
}

// Records what would have been started; tests never spawn.
struct RecordingLauncher {
    // One entry per launch, each holding the program name and then its arguments. The launcher
    // captures this, so the recorder has to outlive the opener that uses it.
    std::vector<std::vector<std::string>> launches;
    platform::LinkLauncher launcher() {
        return [this](const std::vector<std::string>& arguments) {
            launches.push_back(arguments);
            return true;
        };
    }
};

}  // namespace

// Each case meets one rule at a time, with the listing and the form of the address varied
// separately.
TEST(Links, OnlyListedPlainWebAddressesAreOpened) {
    struct Case {
        const char* name;
        std::string address;
        bool listed;  // put into the settings, so only the address rules can refuse it
        bool opens;
    };
    // The first two cases need no listing because game_links already holds them. The suffix case
    // shows that matching is on the whole address, not its beginning. The upper-case scheme is
    // accepted and passed on in its original spelling.
    const Case cases[] = {
        {"a listed https address", "https://store.example.com/app/borough", false, true},
        {"a listed http address", "http://borough.example.com/privacy", false, true},
        {"an unlisted address", "https://elsewhere.example.com/", false, false},
        {"a listed address with a suffix", "https://store.example.com/app/borough?x=1", false, false},
        {"a file address", "file:///etc/passwd", true, false},
        {"a script address", "javascript:alert(1)", true, false},
        {"an address with a space", "https://example.com/a b", true, false},
        {"an address with a newline", "https://example.com/\nrm -rf ~", true, false},
        {"an address with a tab", "https://example.com/\tx", true, false},
        {"an address with DEL", "https://example.com/\x7f", true, false},
        {"a scheme without a host", "https://", true, false},
        {"a scheme with an empty host", "https:///path", true, false},
        {"an option-like address", "--help", true, false},
        {"an upper-case scheme", "HTTPS://store.example.com/x", true, true},
        {"a shell-looking but plain address", "https://example.com/$(reboot);&|", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture log;
        LinkSettings settings = game_links();
        // Any of the four entries would do; the video channel is simply replaced by the address
        // under test.
        if (c.listed) settings.video_channel = c.address;
        RecordingLauncher recorder;
        LinkOpener opener(settings, recorder.launcher());

        EXPECT_EQ(opener.open_address(c.address), c.opens);
        if (c.opens) {
            ASSERT_EQ(recorder.launches.size(), 1u);
            // The address travels as one separate argument, unchanged, so characters such as $ and
            // ; are not split or altered on the way.
            EXPECT_EQ(recorder.launches[0], (std::vector<std::string>{"xdg-open", c.address}));
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(recorder.launches.empty());
            ASSERT_EQ(log.lines().size(), 1u) << "a refusal logs one line";
            // The newline case is the one that matters here: logged as it stands, the address
            // would break the entry into two lines.
            EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << "the address was logged raw";
        }
    }
}

TEST(Links, NamedLinksOpenTheirSettingAndAMissingOneIsRefused) {
    RecordingLauncher recorder;
    LinkSettings settings = game_links();
    // An empty setting means the link is not configured, so opening it by name is refused.
    settings.video_channel.clear();
    LinkOpener opener(settings, recorder.launcher());
    test_support::LogCapture log;

    EXPECT_TRUE(opener.open(NamedLink::store_listing));
    EXPECT_TRUE(opener.open(NamedLink::app_page));
    EXPECT_TRUE(opener.open(NamedLink::privacy_policy));
    EXPECT_FALSE(opener.open(NamedLink::video_channel));
    // The three configured links launch in call order, which makes index 1 the app page.
    ASSERT_EQ(recorder.launches.size(), 3u);
    EXPECT_EQ(recorder.launches[1], (std::vector<std::string>{"xdg-open", settings.app_page}));
    EXPECT_EQ(log.lines().size(), 1u);

    // A launcher that cannot start the opener is a refusal too.
    LinkOpener failing(game_links(), [](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(failing.open(NamedLink::store_listing));
    // The capture spans both openers: one line for the missing link and one for the failed launch.
    EXPECT_EQ(log.lines().size(), 2u);
}
