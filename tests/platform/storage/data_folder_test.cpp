/*
 * Checks which folder the process picks for its data, and that the shared preference store follows
 * it. The folder is resolved from environment variables on first use and then remembered, so a
 * test that changes them must call forget_data_folder before asking again. set_data_folder
 * overrides the remembered answer. Each test declares an EnvironmentGuard first, which puts the
 * variables back and drops the remembered folder when the test ends.
 */
#include "platform/storage/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/data_folder_testing.h"
#include "platform/storage/preference_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets the variables the folder is resolved from and puts the old values back afterwards.
class EnvironmentGuard {
public:
    EnvironmentGuard() {
        for (const char* name : names) {
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // nullopt records that the variable was not set at all.
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        // saved_[i] belongs to names[i], as both follow the order of the array. The remembered
        // folder is dropped last, so the next lookup sees the restored variables.
        for (std::size_t i = 0; i < std::size(names); ++i)
            set(names[i], saved_[i]);
        platform::testing::forget_data_folder();
    }
    // An empty string sets the variable to nothing, while nullopt removes it. The cases below need
    // both, since each must count as unset.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    static constexpr const char* names[] = {"BOROUGH_DATA_DIR", "XDG_DATA_HOME", "HOME"};

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(DataFolder, ResolvedFromTheEnvironmentInOrder) {
    EnvironmentGuard guard;
    test_support::TempDir root;
    const std::string explicit_folder = (root.path() / "explicit").string();
    const std::string xdg = (root.path() / "xdg").string();
    const std::string home = (root.path() / "home").string();

    struct Case {
        const char* what;
        std::optional<std::string> borough, xdg, home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"the explicit variable wins", explicit_folder, xdg, home, explicit_folder},
        {"then the data home", std::nullopt, xdg, home, fs::path(xdg) / "borough"},
        {"an empty explicit variable counts as unset", "", xdg, home, fs::path(xdg) / "borough"},
        {"then the home folder", std::nullopt, std::nullopt, home, fs::path(home) / ".local/share/borough"},
        {"an empty data home counts as unset", std::nullopt, "", home,
         fs::path(home) / ".local/share/borough"},
        {"a relative data home is ignored", std::nullopt, "relative/xdg", home,
         fs::path(home) / ".local/share/borough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvironmentGuard::set("BOROUGH_DATA_DIR", c.borough);
        EnvironmentGuard::set("XDG_DATA_HOME", c.xdg);
        EnvironmentGuard::set("HOME", c.home);
        // Without this, the second case would get the folder remembered from the first.
        platform::testing::forget_data_folder();
        EXPECT_EQ(platform::data_folder(), c.expected);
        // Asking for the folder also creates it, parents included: nothing in the test makes home
        // or .local/share.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST(DataFolder, TheOverrideWinsAndTheEnvironmentIsReadOnlyOnce) {
    EnvironmentGuard guard;
    test_support::TempDir root;
    EnvironmentGuard::set("BOROUGH_DATA_DIR", (root.path() / "env").string());
    platform::testing::forget_data_folder();
    const fs::path first = platform::data_folder();
    EXPECT_EQ(first, root.path() / "env");

    // The variable changes after the first lookup, so the remembered path stays and no folder
    // appears for the new value.
    EnvironmentGuard::set("BOROUGH_DATA_DIR", (root.path() / "changed").string());
    EXPECT_EQ(platform::data_folder(), first);
    EXPECT_FALSE(fs::exists(root.path() / "changed"));

    platform::set_data_folder(root.path() / "flag" / "nested");
    EXPECT_EQ(platform::data_folder(), root.path() / "flag" / "nested");
    EXPECT_TRUE(fs::is_directory(root.path() / "flag" / "nested"));
}

TEST(DataFolder, TheProcessStoreLivesInTheFolderAndFollowsItsChanges) {
    EnvironmentGuard guard;
    test_support::TempDir first;
    test_support::TempDir second;

    platform::set_data_folder(first.path());
    platform::preferences().set_int("", 300);
    EXPECT_TRUE(fs::exists(first.path() / "preferences.sqlite3"));

    platform::set_data_folder(second.path());
    EXPECT_EQ(platform::preferences().get_int(""), 0);
    platform::preferences().set_int("", 7);

    // Back in the first folder the value is 300 again, not the 7 written to the second, so each
    // folder keeps its own store.
    platform::set_data_folder(first.path());
    EXPECT_EQ(platform::preferences().get_int(""), 300);
    // Closing forces the next call to open the file again, so this 300 comes from the disk and not
    // from memory.
    platform::close_preferences();
    EXPECT_EQ(platform::preferences().get_int(""), 300);
    platform::close_preferences();
}

}  // namespace
