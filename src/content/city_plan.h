#pragma once
// The city worked out from its layout, before any scene object exists: where every street, block,
// building, tree, lamp and waypoint goes. A pure function of the layout (the seed drives the one
// generator), so tests compare plans and the scene builder only turns a plan into objects.

#include <string>
#include <vector>

#include "content/city_layout.h"
#include "platform/math/types.h"

namespace content {

struct Rect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // x0 <= x1, z0 <= z1
    float width() const { return x1 - x0; }
    float depth() const { return z1 - z0; }
    platform::Vec3 centre(float y) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
    Rect inset(float by) const { return {x0 + by, z0 + by, x1 - by, z1 - by}; }
};

enum class BlockUse { buildings, park, tower, plaza, monument };

struct BlockPlan {
    BlockCell cell;
    Rect kerb;  // the raised block: sidewalk ring plus the lot inside it
    BlockUse use = BlockUse::buildings;
};

// A solid box standing on the ground or a block: buildings, walls, landmark parts.
struct BoxPlan {
    platform::Vec3 centre{0.0f};
    platform::Vec3 size{1.0f};
    platform::Vec3 colour{0.7f};
    std::string texture;  // "" = plain
};

struct TreePlan {
    platform::Vec3 base{0.0f};
    float height = 5.0f;
};

struct LampPlan {
    platform::Vec3 base{0.0f};  // foot of the post, on the sidewalk
};

enum class PathKind { car_forward, car_backward, walk };

struct RingPlan {
    std::string name;
    PathKind kind = PathKind::walk;
    std::vector<platform::Vec3> nodes;  // in driving / walking order; after the last comes the first
};

struct StartPoint {
    platform::Vec3 position{0.0f};                   // on the sidewalk surface
    float yaw = 0.0f;                                // degrees; 0 faces +Z (north), 90 faces +X (east)
    platform::Vec3 toward_street{1.0f, 0.0f, 0.0f};  // unit, level: from the start across the kerb
    platform::Vec3 forward() const;
};

struct CityPlan {
    float width = 0;  // extent along X and Z, kerb to kerb of the outer streets
    float depth = 0;
    std::vector<float> street_x;  // centre X of each north-running street
    std::vector<float> street_z;  // centre Z of each east-running street
    std::vector<BlockPlan> blocks;
    std::vector<BoxPlan> buildings;  // tagged "Buildings": houses, towers, the boundary walls
    std::vector<BoxPlan> features;   // other solids: fountains, plinths, obelisks
    std::vector<TreePlan> trees;
    std::vector<LampPlan> lamps;
    std::vector<RingPlan> rings;
    StartPoint start;
};

// A car is put on a node as it is: high enough that its body never starts inside the road.
inline constexpr float k_car_node_height = 0.6f;   // above the road
inline constexpr float k_walk_node_height = 0.3f;  // above the sidewalk
inline constexpr float k_boundary_wall_height = 4.0f;

CityPlan plan_city(const CityLayout& layout);

}  // namespace content
