/*
 * Resolves asset paths with no caching: the environment is read on every call, so a changed
 * variable affects later lookups.
 */
#include "platform/scene_file/asset_folder.h"

#include <cstdlib>

#ifndef BOROUGH_DEFAULT_ASSET_DIR
#error "the build names the default asset folder (BOROUGH_DEFAULT_ASSET_DIR)"
#endif

namespace platform {

std::filesystem::path asset_folder() {
    if (const char* from_environment = std::getenv("BOROUGH_ASSET_DIR")) {
        if (*from_environment != '\0') return std::filesystem::path(from_environment);
    }
    return std::filesystem::path(BOROUGH_DEFAULT_ASSET_DIR);
}

std::filesystem::path asset_path(std::string_view relative) {
    // An absolute `relative` would replace the folder instead of extending it.
    return asset_folder() / std::filesystem::path(relative);
}

}  // namespace platform
