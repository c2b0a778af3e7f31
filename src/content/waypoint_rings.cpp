#include "content/waypoint_rings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {
namespace {

using platform::Vec3;

struct GridPoint {
    int i;  // index of the north-running street
    int j;  // index of the east-running street
};

// Up the first street, across, down the next, ... over an even number of north-running streets, so the
// last one comes down and the ring closes along the south street.
std::vector<GridPoint> north_south_serpentine(int lines_x, int lines_z) {
    const int count = lines_x % 2 == 0 ? lines_x : lines_x - 1;
    const int top = lines_z - 1;
    std::vector<GridPoint> points;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            points.push_back({i, 0});
            points.push_back({i, top});
        } else {
            points.push_back({i, top});
            points.push_back({i, 0});
        }
    }
    return points;
}

// The same across the east-running streets, closing along the west street.
std::vector<GridPoint> east_west_serpentine(int lines_x, int lines_z) {
    const int count = lines_z % 2 == 0 ? lines_z : lines_z - 1;
    const int right = lines_x - 1;
    std::vector<GridPoint> points;
    for (int j = 0; j < count; ++j) {
        if (j % 2 == 0) {
            points.push_back({0, j});
            points.push_back({right, j});
        } else {
            points.push_back({right, j});
            points.push_back({0, j});
        }
    }
    return points;
}

// Right of the direction of travel (+Z travel has +X on its right).
Vec3 right_of(Vec3 direction) {
    return {direction.z, 0.0f, -direction.x};
}

// Centre of lane `lane` (0 = nearest the middle) from the street's centre line, clamped to the lanes
// the street has.
float lane_offset(const StreetDesc& street, int lane) {
    const int lanes = street.lanes;
    const float lane_width = street.width / (2.0f * static_cast<float>(lanes));
    return (static_cast<float>(std::min(lane, lanes - 1)) + 0.5f) * lane_width;
}

std::vector<Vec3> lane_corners(const CityLayout& layout, const CityPlan& plan,
                               const std::vector<GridPoint>& points, int lane) {
    const std::size_t n = points.size();
    auto position = [&](const GridPoint& p) {
        return Vec3(plan.street_x[static_cast<std::size_t>(p.i)], k_car_node_height,
                    plan.street_z[static_cast<std::size_t>(p.j)]);
    };
    // Segment k runs from point k to point k + 1 (the last one closes the ring).
    auto segment_direction = [&](std::size_t k) {
        const Vec3 d = position(points[(k + 1) % n]) - position(points[k]);
        return d / std::max(std::sqrt(d.x * d.x + d.z * d.z), 1e-6f);
    };
    auto segment_offset = [&](std::size_t k) {
        const GridPoint& a = points[k];
        const GridPoint& b = points[(k + 1) % n];
        const StreetDesc& street = a.i == b.i ? layout.streets_x[static_cast<std::size_t>(a.i)]
                                              : layout.streets_z[static_cast<std::size_t>(a.j)];
        return lane_offset(street, lane);
    };
    std::vector<Vec3> corners;
    corners.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t in = (k + n - 1) % n;
        // Every corner turns through 90 degrees, so the two lane offsets add independently.
        corners.push_back(position(points[k]) + right_of(segment_direction(in)) * segment_offset(in) +
                          right_of(segment_direction(k)) * segment_offset(k));
    }
    return corners;
}

void add_car_ring(const CityLayout& layout, CityPlan& plan, std::vector<GridPoint> points, int lane,
                  const std::string& label) {
    if (points.size() < 4) return;
    // Where every street on the way has fewer lanes, this lane's ring would lie on the one inside it.
    if (lane > 0 && lane_corners(layout, plan, points, lane) == lane_corners(layout, plan, points, lane - 1))
        return;
    const std::string suffix = label + "_" + std::to_string(lane);
    RingPlan forward{"cars_fwd_" + suffix, PathKind::car_forward,
                     sample_ring(lane_corners(layout, plan, points, lane), layout.car_node_spacing)};
    std::reverse(points.begin(), points.end());
    RingPlan backward{"cars_bwd_" + suffix, PathKind::car_backward,
                      sample_ring(lane_corners(layout, plan, points, lane), layout.car_node_spacing)};
    plan.rings.push_back(std::move(forward));
    plan.rings.push_back(std::move(backward));
}

}  // namespace

std::vector<Vec3> sample_ring(const std::vector<Vec3>& corners, float spacing) {
    std::vector<Vec3> nodes;
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Vec3 a = corners[k];
        const Vec3 b = corners[(k + 1) % n];
        const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
        const int pieces = std::max(1, static_cast<int>(std::floor(length / spacing)));
        for (int p = 0; p < pieces; ++p)
            nodes.push_back(a + (b - a) * (static_cast<float>(p) / static_cast<float>(pieces)));
    }
    return nodes;
}

void plan_car_rings(const CityLayout& layout, CityPlan& plan) {
    const int lines_x = static_cast<int>(plan.street_x.size());
    const int lines_z = static_cast<int>(plan.street_z.size());
    int lanes = 1;
    for (const StreetDesc& s : layout.streets_x)
        lanes = std::max(lanes, s.lanes);
    for (const StreetDesc& s : layout.streets_z)
        lanes = std::max(lanes, s.lanes);
    for (int lane = 0; lane < lanes; ++lane) {
        add_car_ring(layout, plan, north_south_serpentine(lines_x, lines_z), lane, "ns");
        add_car_ring(layout, plan, east_west_serpentine(lines_x, lines_z), lane, "ew");
    }
}

void plan_walk_rings(const CityLayout& layout, CityPlan& plan) {
    const float y = layout.sidewalk_height + k_walk_node_height;
    for (const BlockPlan& block : plan.blocks) {
        const Rect r = block.kerb.inset(layout.sidewalk_width * 0.5f);
        const std::vector<Vec3> corners = {
            {r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}};
        plan.rings.push_back(
            {"walk_" + std::to_string(block.cell.column) + "_" + std::to_string(block.cell.row),
             PathKind::walk, sample_ring(corners, layout.walk_node_spacing)});
    }
}

}  // namespace content
