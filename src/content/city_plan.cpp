/*
 * Works out where everything in the city goes, from a CityLayout that has already been checked.
 * plan_city lays streets and blocks along both axes, then visits the blocks row by row, filling
 * each with a landmark, trees or houses and adding its lamps. The boundary walls, the start point
 * and the waypoint rings come last. The helpers share one CityPlan and one random generator, so
 * adding or moving a single draw changes what is drawn after it.
 */
#include "content/city_plan.h"

#include <algorithm>
#include <cmath>

#include "content/waypoint_rings.h"
#include "platform/math/random.h"

namespace content {
namespace {

using platform::Vec3;

constexpr float k_min_lot = 8.0f;            // metres; narrower lots are not split again
constexpr float k_building_gap = 0.6f;       // metres between neighbouring buildings and the sidewalk
constexpr float k_lamp_corner_inset = 0.7f;  // metres from the kerb corner
constexpr float k_tree_margin = 3.0f;
constexpr float k_tree_spacing = 5.0f;

// Facades get one of a few named textures, so neighbouring houses differ in pattern as well as colour.
constexpr const char* k_facades[] = {"facade_a", "facade_b", "facade_c", "facade_d"};

const LandmarkDesc* landmark_at(const CityLayout& layout, BlockCell cell) {
    for (const LandmarkDesc& mark : layout.landmarks) {
        if (mark.block == cell) return &mark;
    }
    return nullptr;
}

bool is_park(const CityLayout& layout, BlockCell cell) {
    return std::find(layout.parks.begin(), layout.parks.end(), cell) != layout.parks.end();
}

// Splits the block's lot into up to `count` lots, always cutting the largest lot across its longer side.
std::vector<Rect> split_lots(Rect lot, int count, platform::Random& rng) {
    std::vector<Rect> lots{lot};
    // May return fewer lots than count, but at least one: a largest lot whose longer side is under
    // 16 m ends the splitting. A 16 m side cut at 0.38 gives 6.08 m and 9.92 m.
    while (static_cast<int>(lots.size()) < count) {
        auto largest = std::max_element(lots.begin(), lots.end(), [](const Rect& a, const Rect& b) {
            return a.width() * a.depth() < b.width() * b.depth();
        });
        // Copied because its slot is overwritten with the first half. The second half is appended
        // after that, as push_back may move the vector's storage and leave largest dangling.
        const Rect r = *largest;
        const bool across_x = r.width() >= r.depth();
        const float side = across_x ? r.width() : r.depth();
        if (side < 2.0f * k_min_lot) break;
        const float at = side * rng.range_float(0.38f, 0.62f);
        Rect a = r, b = r;
        if (across_x) {
            a.x1 = b.x0 = r.x0 + at;
        } else {
            a.z1 = b.z0 = r.z0 + at;
        }
        *largest = a;
        lots.push_back(b);
    }
    return lots;
}

void plan_houses(const CityLayout& layout, const BlockPlan& block, platform::Random& rng, CityPlan& plan) {
    const float ground = layout.sidewalk_height;
    // range_int leaves out its upper bound, hence the + 1: a limit of 4 gives 1 to 4 lots.
    const int count = rng.range_int(1, layout.buildings_per_block + 1);
    for (const Rect& lot : split_lots(block.kerb.inset(layout.sidewalk_width), count, rng)) {
        // Half the gap comes off each side of a lot, so two neighbours end up 0.6 m apart.
        const Rect r = lot.inset(k_building_gap * 0.5f);
        BoxPlan house;
        const float height = rng.range_float(layout.building_min_height, layout.building_max_height);
        house.size = Vec3(r.width(), height, r.depth());
        house.centre = r.centre(ground + height * 0.5f);
        house.colour = layout.building_colours[static_cast<std::size_t>(
            rng.range_int(0, static_cast<int>(layout.building_colours.size())))];
        house.texture = k_facades[rng.range_int(0, 4)];
        plan.buildings.push_back(house);
    }
}

// Scatters up to count trees by trial: a random spot is dropped if a tree from this call stands
// less than 5 m away. The limit of 12 tries per tree ends the loop on a crowded lot, which then
// gets fewer trees.
void plan_trees(const Rect& lot, float ground, int count, platform::Random& rng, CityPlan& plan) {
    const Rect area = lot.inset(k_tree_margin);
    // A lot 6 m or less across has no room between its 3 m margins and stays bare; no random
    // number is drawn for it.
    if (area.width() <= 0.0f || area.depth() <= 0.0f) return;
    const std::size_t first = plan.trees.size();
    for (int tries = 0; tries < count * 12 && static_cast<int>(plan.trees.size() - first) < count; ++tries) {
        const Vec3 at(rng.range_float(area.x0, area.x1), ground, rng.range_float(area.z0, area.z1));
        bool clear = true;
        for (std::size_t t = first; t < plan.trees.size(); ++t) {
            const Vec3 d = plan.trees[t].base - at;
            clear = clear && d.x * d.x + d.z * d.z >= k_tree_spacing * k_tree_spacing;
        }
        if (clear) plan.trees.push_back({at, rng.range_float(4.0f, 7.0f)});
    }
}

void plan_landmark(const CityLayout& layout, const LandmarkDesc& mark, const BlockPlan& block,
                   platform::Random& rng, CityPlan& plan) {
    const float ground = layout.sidewalk_height;
    const Rect lot = block.kerb.inset(layout.sidewalk_width);
    switch (mark.kind) {
        case LandmarkKind::tower: {
            // A podium the width of the lot and a slimmer shaft on it.
            const Rect podium = lot.inset(1.0f);
            // A quarter of the tower's height but at most 8 m: a 20 m tower gets a 5 m podium, an
            // 80 m one gets 8 m instead of 20.
            const float podium_height = std::min(8.0f, mark.height * 0.25f);
            plan.buildings.push_back({podium.centre(ground + podium_height * 0.5f),
                                      Vec3(podium.width(), podium_height, podium.depth()), mark.colour * 0.8f,
                                      "facade_a"});
            const float shaft = std::min(podium.width(), podium.depth()) * 0.6f;
            // The shaft starts at the ground and passes through the podium, so mark.height is the
            // height of the whole tower, podium included.
            plan.buildings.push_back({podium.centre(ground + mark.height * 0.5f),
                                      Vec3(shaft, mark.height, shaft), mark.colour, "tower_glass"});
            break;
        }
        case LandmarkKind::plaza: {
            const float radius = std::min(lot.width(), lot.depth()) * 0.18f;
            plan.features.push_back({lot.centre(ground + 0.4f), Vec3(radius * 2.0f, 0.8f, radius * 2.0f),
                                     mark.colour * 0.7f, ""});
            plan.features.push_back(
                {lot.centre(ground + mark.height * 0.5f), Vec3(1.2f, mark.height, 1.2f), mark.colour, ""});
            plan_trees(lot, ground, 4, rng, plan);
            break;
        }
        case LandmarkKind::monument: {
            plan.features.push_back(
                {lot.centre(ground + 0.75f), Vec3(6.0f, 1.5f, 6.0f), mark.colour * 0.6f, ""});
            // Here the height counts from the top of the 1.5 m plinth, so an 18 m monument ends
            // 19.5 m above the sidewalk.
            plan.features.push_back({lot.centre(ground + 1.5f + mark.height * 0.5f),
                                     Vec3(2.0f, mark.height, 2.0f), mark.colour, ""});
            plan_trees(lot, ground, 6, rng, plan);
            break;
        }
    }
}

void plan_lamps(const CityLayout& layout, const BlockPlan& block, CityPlan& plan) {
    const Rect r = block.kerb.inset(k_lamp_corner_inset);
    const float y = layout.sidewalk_height;
    // Diagonal corners first, so two lamps light both the block's streets.
    const Vec3 corners[] = {{r.x1, y, r.z1}, {r.x0, y, r.z0}, {r.x0, y, r.z1}, {r.x1, y, r.z0}};
    // per_block indexes corners directly; the layout reader's limit of 4 keeps it inside the
    // array.
    for (int i = 0; i < layout.lamps.per_block; ++i)
        plan.lamps.push_back({corners[i]});
}

void plan_boundary(CityPlan& plan) {
    const float h = k_boundary_wall_height, t = 1.0f;
    const Vec3 colour(0.45f, 0.45f, 0.48f);
    const float w = plan.width, d = plan.depth;
    // The walls stand just outside the city's edges and take no ground from it. The south and
    // north ones reach t further at each end to close the corners, and the other two fit between
    // them.
    plan.buildings.push_back({Vec3(w * 0.5f, h * 0.5f, -t * 0.5f), Vec3(w + 2 * t, h, t), colour, ""});
    plan.buildings.push_back({Vec3(w * 0.5f, h * 0.5f, d + t * 0.5f), Vec3(w + 2 * t, h, t), colour, ""});
    plan.buildings.push_back({Vec3(-t * 0.5f, h * 0.5f, d * 0.5f), Vec3(t, h, d), colour, ""});
    plan.buildings.push_back({Vec3(w + t * 0.5f, h * 0.5f, d * 0.5f), Vec3(t, h, d), colour, ""});
}

StartPoint plan_start(const CityLayout& layout, const CityPlan& plan) {
    // Blocks are stored row by row, so column 2, row 1 in a grid of 5 columns is block 7.
    // plan.blocks must be filled before this is called.
    const BlockPlan& block = plan.blocks[static_cast<std::size_t>(layout.start_block.row * layout.columns +
                                                                  layout.start_block.column)];
    // Half the sidewalk width in from the kerb is the middle of the walk. Yaw 0 looks north along
    // the east and west sides, 90 looks east along the other two; the last vector points from the
    // block to its street.
    const Rect walk = block.kerb.inset(layout.sidewalk_width * 0.5f);
    const float y = layout.sidewalk_height;
    const Vec3 mid = block.kerb.centre(y);
    StartPoint start;
    switch (layout.start_side) {
        case BlockSide::east:
            start = {Vec3(walk.x1, y, mid.z), 0.0f, Vec3(1, 0, 0)};
            break;
        case BlockSide::west:
            start = {Vec3(walk.x0, y, mid.z), 0.0f, Vec3(-1, 0, 0)};
            break;
        case BlockSide::north:
            start = {Vec3(mid.x, y, walk.z1), 90.0f, Vec3(0, 0, 1)};
            break;
        case BlockSide::south:
            start = {Vec3(mid.x, y, walk.z0), 90.0f, Vec3(0, 0, -1)};
            break;
    }
    return start;
}

}  // namespace

// Yaw is in degrees from +Z towards +X: 0 gives (0, 0, 1), and 90 gives (1, 0, 0) up to rounding.
Vec3 StartPoint::forward() const {
    const float a = yaw * platform::k_deg_to_rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}

CityPlan plan_city(const CityLayout& layout) {
    CityPlan plan;
    std::vector<float> block_x0, block_z0;
    float cursor = 0.0f;
    // The cursor moves east over street and block in turn and ends after a street. With 10 m
    // streets and 34 m blocks, the first street centres fall at 5 and 49 and the first block
    // starts at 10.
    for (int i = 0; i <= layout.columns; ++i) {
        const float w = layout.streets_x[static_cast<std::size_t>(i)].width;
        plan.street_x.push_back(cursor + w * 0.5f);
        cursor += w;
        if (i < layout.columns) {
            block_x0.push_back(cursor);
            cursor += layout.block_width;
        }
    }
    plan.width = cursor;
    cursor = 0.0f;
    for (int j = 0; j <= layout.rows; ++j) {
        const float w = layout.streets_z[static_cast<std::size_t>(j)].width;
        plan.street_z.push_back(cursor + w * 0.5f);
        cursor += w;
        if (j < layout.rows) {
            block_z0.push_back(cursor);
            cursor += layout.block_depth;
        }
    }
    plan.depth = cursor;

    // One generator for the whole city, drawn in a fixed order: same seed, same city.
    platform::Random rng(layout.seed);
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            BlockPlan block;
            block.cell = {column, row};
            const float x0 = block_x0[static_cast<std::size_t>(column)];
            const float z0 = block_z0[static_cast<std::size_t>(row)];
            block.kerb = {x0, z0, x0 + layout.block_width, z0 + layout.block_depth};
            if (const LandmarkDesc* mark = landmark_at(layout, block.cell)) {
                block.use = mark->kind == LandmarkKind::tower   ? BlockUse::tower
                            : mark->kind == LandmarkKind::plaza ? BlockUse::plaza
                                                                : BlockUse::monument;
                plan_landmark(layout, *mark, block, rng, plan);
            } else if (is_park(layout, block.cell)) {
                block.use = BlockUse::park;
                plan_trees(block.kerb.inset(layout.sidewalk_width), layout.sidewalk_height,
                           rng.range_int(5, 9), rng, plan);
            } else {
                plan_houses(layout, block, rng, plan);
            }
            plan_lamps(layout, block, plan);
            plan.blocks.push_back(block);
        }
    }
    plan_boundary(plan);
    plan.start = plan_start(layout, plan);
    plan_car_rings(layout, plan);
    plan_walk_rings(layout, plan);
    return plan;
}

}  // namespace content
