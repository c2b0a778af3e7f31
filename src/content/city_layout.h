#pragma once
// The compact description a city is generated from (assets/cities/<name>.json). Metres, +X east,
// +Z north; the city's south-west corner is at the origin.
//
// {
//   "name": "first",
//   "seed": 20211,                                        0 .. 4294967295: same seed, same city
//   "grid": {"columns": 5, "rows": 4, "block_width": 34, "block_depth": 30},
//   "streets_x": [{"width": 10, "lanes": 1}, ...],        columns + 1 streets running north, west to east
//   "streets_z": [{"width": 14, "lanes": 2}, ...],        rows + 1 streets running east, south to north
//   "sidewalk": {"width": 3, "height": 0.15},
//   "buildings": {"min_height": 8, "max_height": 40, "max_per_block": 4, "colours": [[0.7, 0.6, 0.5]]},
//   "parks": [[1, 2]],                                    [column, row] of blocks left green
//   "landmarks": [{"kind": "tower", "block": [2, 1], "height": 90, "colour": [0.8, 0.8, 0.9]}],
//                                                         kind: tower | plaza | monument
//   "lamps": {"per_block": 2, "height": 5, "range": 14, "colour": [1, 0.85, 0.6],
//             "min_intensity": 0.8, "max_intensity": 1.3},                      optional
//   "paths": {"car_node_spacing": 8, "walk_node_spacing": 6},                    optional
//   "start": {"block": [0, 0], "side": "east"}           the sidewalk the player starts on
// }
//
// A city is at most 600 m across each way (blocks plus streets). "lanes" counts lanes per direction; every
// lane is at least 3 m wide, so opposite lanes (and the nodes on them) are at least 3 m apart. Unknown fields
// are errors, so a misspelt one is never silently ignored.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace content {

struct StreetDesc {
    float width = 10.0f;  // kerb to kerb, metres
    int lanes = 1;        // per direction, 1..3
};

struct BlockCell {
    int column = 0;  // 0 .. columns - 1, west to east
    int row = 0;     // 0 .. rows - 1, south to north
    bool operator==(const BlockCell&) const = default;
};

enum class LandmarkKind { tower, plaza, monument };

struct LandmarkDesc {
    LandmarkKind kind = LandmarkKind::tower;
    BlockCell block;
    float height = 0.0f;  // metres; towers and monuments
    platform::Vec3 colour{0.8f};
};

enum class BlockSide { north, east, south, west };

struct LampDesc {
    int per_block = 2;    // 0..4, at the block's corners
    float height = 5.0f;  // metres
    float range = 14.0f;  // metres
    platform::Vec3 colour{1.0f, 0.85f, 0.6f};
    float min_intensity = 0.8f;
    float max_intensity = 1.3f;
};

struct CityLayout {
    std::string name;
    std::uint32_t seed = 0;
    int columns = 1;
    int rows = 1;
    float block_width = 30.0f;          // along X, kerb to kerb
    float block_depth = 30.0f;          // along Z
    std::vector<StreetDesc> streets_x;  // columns + 1
    std::vector<StreetDesc> streets_z;  // rows + 1
    float sidewalk_width = 3.0f;
    float sidewalk_height = 0.15f;
    float building_min_height = 8.0f;
    float building_max_height = 30.0f;
    int buildings_per_block = 4;  // at most
    std::vector<platform::Vec3> building_colours;
    std::vector<BlockCell> parks;
    std::vector<LandmarkDesc> landmarks;
    LampDesc lamps;
    float car_node_spacing = 8.0f;   // metres between nodes along a lane
    float walk_node_spacing = 6.0f;  // metres between nodes along a sidewalk
    BlockCell start_block;
    BlockSide start_side = BlockSide::east;
};

struct CityLayoutLoad {
    std::optional<CityLayout> layout;  // empty on failure
    std::string error;                 // "<source>: <field>: <what is wrong>"; empty on success
    explicit operator bool() const { return layout.has_value(); }
};

// `source_name` (the file path) starts every error message.
CityLayoutLoad parse_city_layout(std::string_view json_text, std::string_view source_name);
// Reads at most 1 MiB.
CityLayoutLoad load_city_layout(const std::filesystem::path& path);
// cities/<name>.json in the asset folder.
std::filesystem::path city_layout_path(std::string_view city_name);

}  // namespace content
