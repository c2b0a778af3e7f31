/*
 * Collects the ground that can be travelled on, and what stands on it, as input for a navigation
 * mesh. Floors are rectangles that meet edge to edge: roads at height 0, then each block's
 * sidewalk ring and open lot at sidewalk height. Boxes for features, trunks and posts follow. The
 * plan must come from the same layout, since streets are matched by index.
 */
#include "content/city_navigation.h"

#include "content/triangle_mesh.h"

namespace content {
namespace {

using platform::Vec3;

constexpr float k_post_size = 0.3f;   // metres across, as the collider
constexpr float k_trunk_size = 0.6f;  // metres across

void add_floor(platform::NavMeshInput& input, const Rect& r, float y, int area) {
    if (r.width() <= 0.0f || r.depth() <= 0.0f) return;
    input.add_floor(Vec3(r.x0, y, r.z0), Vec3(r.x1, y, r.z1), area);
}

void add_obstacle(platform::NavMeshInput& input, Vec3 centre, Vec3 size) {
    TriangleMesh box;
    append_box(box, centre, size);
    input.add_triangles(box.vertices, box.indices, k_walkway_area);
}

}  // namespace

platform::NavMeshInput city_walkable_geometry(const CityLayout& layout, const CityPlan& plan) {
    platform::NavMeshInput input;
    // Carriageways: north-running streets end to end, east-running ones only between them, so no
    // two floors overlap.
    for (std::size_t i = 0; i < plan.street_x.size(); ++i) {
        const float half = layout.streets_x[i].width * 0.5f;
        add_floor(input, {plan.street_x[i] - half, 0.0f, plan.street_x[i] + half, plan.depth}, 0.0f,
                  k_road_area);
    }
    for (std::size_t j = 0; j < plan.street_z.size(); ++j) {
        const float half = layout.streets_z[j].width * 0.5f;
        for (std::size_t i = 0; i + 1 < plan.street_x.size(); ++i) {
            // Each piece runs from the east kerb of street i to the west kerb of street i + 1, so
            // the crossings belong to the north-running floors alone.
            const float x0 = plan.street_x[i] + layout.streets_x[i].width * 0.5f;
            const float x1 = plan.street_x[i + 1] - layout.streets_x[i + 1].width * 0.5f;
            add_floor(input, {x0, plan.street_z[j] - half, x1, plan.street_z[j] + half}, 0.0f, k_road_area);
        }
    }
    const float top = layout.sidewalk_height;
    const float w = layout.sidewalk_width;
    for (const BlockPlan& block : plan.blocks) {
        const Rect k = block.kerb;
        add_floor(input, {k.x0, k.z0, k.x1, k.z0 + w}, top, k_walkway_area);
        add_floor(input, {k.x0, k.z1 - w, k.x1, k.z1}, top, k_walkway_area);
        // The south and north strips above own the corner squares, so these two are shortened by w
        // at both ends: a 30 m deep block with a 3 m sidewalk gets 24 m side strips.
        add_floor(input, {k.x0, k.z0 + w, k.x0 + w, k.z1 - w}, top, k_walkway_area);
        add_floor(input, {k.x1 - w, k.z0 + w, k.x1, k.z1 - w}, top, k_walkway_area);
        const bool open_lot =
            block.use == BlockUse::park || block.use == BlockUse::plaza || block.use == BlockUse::monument;
        if (open_lot) add_floor(input, k.inset(w), top, k_walkway_area);
    }
    for (const BoxPlan& feature : plan.features)
        add_obstacle(input, feature.centre, feature.size);
    // Boxes are placed by their centre, so half the height is added to stand them on the base:
    // 1.25 m for a 2.5 m trunk.
    for (const TreePlan& tree : plan.trees)
        add_obstacle(input, tree.base + Vec3(0, 1.25f, 0), Vec3(k_trunk_size, 2.5f, k_trunk_size));
    for (const LampPlan& lamp : plan.lamps)
        add_obstacle(input, lamp.base + Vec3(0, layout.lamps.height * 0.5f, 0),
                     Vec3(k_post_size, layout.lamps.height, k_post_size));
    return input;
}

}  // namespace content
