#pragma once
// Where the game's data lives. One rule for every loader: the environment variable BOROUGH_ASSET_DIR
// when it is set and not empty, else the source tree's assets/ folder compiled in at build time.

#include <filesystem>
#include <string_view>

namespace platform {

std::filesystem::path asset_folder();
// `relative` under the asset folder ("prefabs/player.json").
std::filesystem::path asset_path(std::string_view relative);

}  // namespace platform
