#pragma once
// A fresh data folder (and so a fresh preference store) for each test.

#include <gtest/gtest.h>

#include "platform/storage/data_folder.h"
#include "platform/storage/preference_store.h"
#include "support/temp_dir.h"

namespace save_test {

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override { platform::set_data_folder(folder_.path()); }
    void TearDown() override { platform::close_preferences(); }

    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    test_support::TempDir folder_;
};

}  // namespace save_test
