/*
 * Plans cities from shipped layouts and from small ones made in code, then checks the resulting
 * geometry: blocks, buildings, path rings and the start position. A layout goes into plan_city,
 * and the tests read the returned plan either piece by piece or boiled down to one number by
 * hash_of. Several tests rely on a block being two nested rectangles, the kerb outline and the lot
 * left after insetting it by the sidewalk width. Heights are ignored in the distance and
 * containment helpers, which work on x and z.
 */
#include "content/city_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "content/waypoint_rings.h"

namespace {

using content::CityLayout;
using content::CityPlan;
using content::PathKind;
using platform::Vec3;

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
// After a failed load the test is already marked as failed and carries on with a default layout
// instead of dereferencing an empty one.
CityLayout shipped(const char* name) {
    content::CityLayoutLoad load = content::load_city_layout(content::city_layout_path(name));
    EXPECT_TRUE(load) << load.error;
    return load ? *load.layout : CityLayout{};
}

// A small city made in code: `columns` x `rows` blocks, every street alike.
CityLayout small_city(int columns, int rows, float street_width, int lanes) {
    // Fields not set here keep CityLayout's defaults, so the sidewalk and node spacing in these
    // cities follow from those.
    CityLayout c;
    c.name = "test";
    c.seed = 5;
    c.columns = columns;
    c.rows = rows;
    c.block_width = 24.0f;
    c.block_depth = 20.0f;
    // One more street than columns, since the outermost blocks have a street on their far side
    // too; the same holds for the rows.
    c.streets_x.assign(static_cast<std::size_t>(columns + 1), {street_width, lanes});
    c.streets_z.assign(static_cast<std::size_t>(rows + 1), {street_width, lanes});
    c.building_colours = {Vec3(0.5f)};
    return c;
}

// Order-dependent hash over the exact bits of the floats. There is no tolerance: a change in the
// last bit, or 0.0 becoming -0.0, gives other input bytes, so it suits checks for identical plans,
// not for nearly equal ones.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) {
            // Takes the bytes lowest first by shifting, so the result doesn't depend on the
            // machine's byte order.
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

std::uint64_t hash_of(const CityPlan& plan) {
    Hash h;
    for (const auto& b : plan.buildings) {
        h.add(b.centre);
        h.add(b.size);
        h.add(b.colour);
    }
    // From here on only positions are hashed. A change to the size of a feature, the name or kind
    // of a ring or the start's yaw leaves the hash as it was, so a test that cares about those has
    // to check them itself.
    for (const auto& f : plan.features)
        h.add(f.centre);
    for (const auto& t : plan.trees)
        h.add(t.base);
    for (const auto& l : plan.lamps)
        h.add(l.base);
    for (const auto& r : plan.rings) {
        for (const Vec3& n : r.nodes)
            h.add(n);
    }
    h.add(plan.start.position);
    return h.h;
}

float flat_distance(Vec3 a, Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Strict on all four sides: a point exactly on an edge counts as outside.
bool inside(const content::Rect& r, Vec3 p) {
    return p.x > r.x0 && p.x < r.x1 && p.z > r.z0 && p.z < r.z1;
}

TEST(CityPlan, SameSeedSameCityOtherSeedOtherCity) {
    const CityLayout layout = shipped("first");
    const std::uint64_t once = hash_of(content::plan_city(layout));
    // Planning the same layout again must match bit for bit, so the result can't depend on
    // anything carried over from the first call.
    EXPECT_EQ(hash_of(content::plan_city(layout)), once);
    CityLayout reseeded = layout;
    reseeded.seed += 1;
    EXPECT_NE(hash_of(content::plan_city(reseeded)), once);
}

TEST(CityPlan, TheTwoCitiesDifferInLayoutAndLandmarks) {
    const CityLayout first = shipped("first"), secnd = shipped("secnd");
    const CityPlan a = content::plan_city(first), b = content::plan_city(secnd);
    EXPECT_NE(hash_of(a), hash_of(b));
    EXPECT_TRUE(a.width != b.width || a.depth != b.depth || a.blocks.size() != b.blocks.size());
    // Writes one character per block in plan order, so comparing two strings compares both the
    // number of blocks and what each is used for.
    auto uses = [](const CityPlan& p) {
        std::string s;
        for (const auto& block : p.blocks)
            s += static_cast<char>('0' + static_cast<int>(block.use));
        return s;
    };
    EXPECT_NE(uses(a), uses(b));
    auto has = [](const CityPlan& p, content::BlockUse use) {
        for (const auto& block : p.blocks) {
            if (block.use == use) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(a, content::BlockUse::plaza) && !has(b, content::BlockUse::plaza));
    EXPECT_TRUE(has(b, content::BlockUse::monument) && !has(a, content::BlockUse::monument));
}

// Every ring closes (after the last node comes the first), so each step, the closing one included,
// must be longer than the 3 m arrival radius or a walker or car skips a node.
void expect_rings_sound(const CityLayout& layout, const CityPlan& plan, const std::string& label) {
    int forward = 0, backward = 0, walk = 0;
    for (const content::RingPlan& ring : plan.rings) {
        // A failed ASSERT leaves only this helper, so the caller still goes on to its next layout.
        ASSERT_GE(ring.nodes.size(), 4u) << label << " " << ring.name;
        for (std::size_t i = 0; i < ring.nodes.size(); ++i) {
            // The modulo joins the last node to the first, so the closing step is measured like
            // the others.
            const Vec3 a = ring.nodes[i], b = ring.nodes[(i + 1) % ring.nodes.size()];
            EXPECT_GT(flat_distance(a, b), 3.0f) << label << " " << ring.name << " node " << i;
        }
        for (const Vec3& n : ring.nodes) {
            bool on_a_block = false, in_a_lot = false;
            for (const content::BlockPlan& block : plan.blocks) {
                // The kerb rectangle includes the sidewalk and the inset one is the bare lot. A
                // walk node must be in the first but not the second, which leaves just the
                // sidewalk band.
                on_a_block = on_a_block || inside(block.kerb, n);
                in_a_lot = in_a_lot || inside(block.kerb.inset(layout.sidewalk_width), n);
            }
            if (ring.kind == PathKind::walk) {
                EXPECT_TRUE(on_a_block && !in_a_lot)
                    << label << " " << ring.name << ": walk node off the sidewalk";
            } else {
                EXPECT_FALSE(on_a_block) << label << " " << ring.name << ": lane node on a block";
                EXPECT_TRUE(n.x > 0 && n.x < plan.width && n.z > 0 && n.z < plan.depth) << ring.name;
            }
        }
        // Each comparison adds 0 or 1, so these count the rings of each kind. The totals below
        // require as many backward as forward rings and one walk ring per block.
        forward += ring.kind == PathKind::car_forward;
        backward += ring.kind == PathKind::car_backward;
        walk += ring.kind == PathKind::walk;
    }
    EXPECT_GT(forward, 0) << label;
    EXPECT_EQ(forward, backward) << label;
    EXPECT_EQ(walk, static_cast<int>(plan.blocks.size())) << label;
}

TEST(CityPlan, RingsAreClosedWithNodesFartherApartThanTheArrivalRadius) {
    struct Case {
        const char* what;
        CityLayout layout;
    };
    // The 18 m street with three lanes each way gives 18 / 6 = 3 m per lane, and the 6 m street
    // with one lane each way gives the same 3 m.
    Case cases[] = {
        {"first", shipped("first")},
        {"secnd", shipped("secnd")},
        {"one block", small_city(1, 1, 10.0f, 1)},
        {"odd street count both ways", small_city(2, 4, 10.0f, 1)},
        {"three lanes of exactly 3 m", small_city(3, 2, 18.0f, 3)},
        {"narrowest street", small_city(4, 3, 6.0f, 1)},
    };
    // Index 5 is the "narrowest street" case, so a case inserted before it would shift these
    // settings to another layout. A spacing of 4 m leaves little room above the 3 m arrival
    // radius.
    cases[5].layout.car_node_spacing = 4.0f;
    cases[5].layout.walk_node_spacing = 4.0f;
    for (const Case& c : cases)
        expect_rings_sound(c.layout, content::plan_city(c.layout), c.what);
}

TEST(CityPlan, BackwardRingsDriveTheOtherLane) {
    const CityPlan plan = content::plan_city(small_city(3, 3, 10.0f, 1));
    // Traffic keeps right: driving north on a north-running street the lane is east of its centre.
    for (const content::RingPlan& ring : plan.rings) {
        if (ring.kind == PathKind::walk) continue;
        for (std::size_t i = 0; i < ring.nodes.size(); ++i) {
            const Vec3 a = ring.nodes[i], b = ring.nodes[(i + 1) % ring.nodes.size()];
            if (std::abs(a.x - b.x) > 1e-3f) continue;  // only the north- and south-bound steps
            // Holds the signed offset from the closest street centre, positive to the east. The
            // comparison uses absolute values, and the sign is kept for the side check below.
            float nearest = 1e9f;
            for (float street : plan.street_x) {
                if (std::abs(a.x - street) < std::abs(nearest)) nearest = a.x - street;
            }
            // A 10 m street with one lane each way has lanes 5 m wide, so a lane's centre is 2.5 m
            // from the street's.
            EXPECT_NEAR(std::abs(nearest), 2.5f, 1e-3f) << ring.name;
            // Larger z is north. Northbound steps must be east of the centre and southbound ones
            // west of it, so both sides of the equality flip together.
            EXPECT_EQ(nearest > 0.0f, b.z > a.z) << ring.name << " node " << i;
        }
    }
}

// Outer lanes get rings of their own only where some street on the way has them.
TEST(CityPlan, OuterLaneRingsOnlyWhereAStreetHasTheLane) {
    const CityLayout layout = shipped("first");  // one avenue of two lanes each way, north-running
    const CityPlan plan = content::plan_city(layout);
    // Returns a pointer into plan.rings, or nullptr when no ring has that name, which is itself
    // the expected result for one lookup below.
    auto find = [&](const std::string& name) -> const content::RingPlan* {
        for (const content::RingPlan& r : plan.rings) {
            if (r.name == name) return &r;
        }
        return nullptr;
    };
    ASSERT_NE(find("cars_fwd_ns_0"), nullptr);
    ASSERT_NE(find("cars_bwd_ew_0"), nullptr);
    EXPECT_EQ(find("cars_fwd_ew_1"), nullptr);
    const content::RingPlan* outer = find("cars_fwd_ns_1");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(find("cars_bwd_ns_1"), nullptr);
    // Relies on the shipped first city having its avenue as the third north-running street.
    const float avenue = plan.street_x[2];
    int on_avenue = 0;
    for (std::size_t i = 0; i < outer->nodes.size(); ++i) {
        const Vec3 n = outer->nodes[i], next = outer->nodes[(i + 1) % outer->nodes.size()];
        // Two lanes each way of 3.5 m make the avenue 14 m wide, so 7 m is half its width.
        // Requiring the next node to have the same x leaves out the steps that turn on or off it.
        if (std::abs(n.x - avenue) < 7.0f && std::abs(next.x - n.x) < 1e-3f) {  // driving along it
            EXPECT_NEAR(std::abs(n.x - avenue), 5.25f, 1e-3f);                  // 1.5 lanes of 3.5 m out
            ++on_avenue;
        }
    }
    // Without this the test would pass even if the ring never ran along the avenue.
    EXPECT_GT(on_avenue, 5);
}

TEST(CityPlan, BuildingsStayOnTheirLotsAndApart) {
    const CityLayout layout = shipped("secnd");
    const CityPlan plan = content::plan_city(layout);
    // Both loops leave out the last four boxes, because the boundary isn't on a lot. The limit is
    // written as i + walls < size, which avoids subtracting from an unsigned size.
    const std::size_t walls = 4;  // the boundary, last
    ASSERT_GT(plan.buildings.size(), walls);
    for (std::size_t i = 0; i + walls < plan.buildings.size(); ++i) {
        const content::BoxPlan& b = plan.buildings[i];
        const content::Rect box{b.centre.x - b.size.x / 2, b.centre.z - b.size.z / 2,
                                b.centre.x + b.size.x / 2, b.centre.z + b.size.z / 2};
        bool on_a_lot = false;
        for (const content::BlockPlan& block : plan.blocks) {
            // Insetting by 1 cm less than the sidewalk makes the lot slightly larger, so a
            // building flush with its edge isn't failed by rounding.
            const content::Rect lot = block.kerb.inset(layout.sidewalk_width - 0.01f);
            on_a_lot =
                on_a_lot || (box.x0 >= lot.x0 && box.x1 <= lot.x1 && box.z0 >= lot.z0 && box.z1 <= lot.z1);
        }
        EXPECT_TRUE(on_a_lot) << "building " << i;
        for (std::size_t j = i + 1; j + walls < plan.buildings.size(); ++j) {
            const content::BoxPlan& o = plan.buildings[j];
            // Skips every pair that includes a tower_glass box, not just the shaft and its own
            // podium.
            if (b.texture == "tower_glass" || o.texture == "tower_glass") continue;  // a shaft on its podium
            // Two boxes are apart if they are separated along at least one axis. The half sizes
            // are summed, so buildings 10 and 6 m wide need centres 8 m apart, and the 1 mm
            // allowance lets walls touch.
            const bool apart = std::abs(b.centre.x - o.centre.x) >= (b.size.x + o.size.x) / 2 - 1e-3f ||
                               std::abs(b.centre.z - o.centre.z) >= (b.size.z + o.size.z) / 2 - 1e-3f;
            EXPECT_TRUE(apart) << "buildings " << i << " and " << j << " overlap";
        }
        EXPECT_GE(b.size.y, layout.building_min_height - 1e-3f);
        // The underside must be level with the sidewalk, for a tower_glass box as well as for
        // other buildings.
        EXPECT_NEAR(b.centre.y - b.size.y / 2, layout.sidewalk_height, 1e-4f) << "building " << i;
    }
}

TEST(CityPlan, StartIsOnTheChosenSidewalkFacingAlongTheStreet) {
    CityLayout layout = shipped("first");
    // Streets beside the east and west sides run along z, hence yaw 0; those beside the north and
    // south sides run along x, hence yaw 90.
    const struct {
        content::BlockSide side;
        float yaw;
    } sides[] = {{content::BlockSide::east, 0.0f},
                 {content::BlockSide::west, 0.0f},
                 {content::BlockSide::north, 90.0f},
                 {content::BlockSide::south, 90.0f}};
    for (const auto& s : sides) {
        layout.start_side = s.side;
        const CityPlan plan = content::plan_city(layout);
        // Blocks are stored row by row: with five columns, row 1 and column 2 give 1 x 5 + 2 = 7.
        const content::BlockPlan& block = plan.blocks[static_cast<std::size_t>(
            layout.start_block.row * layout.columns + layout.start_block.column)];
        EXPECT_TRUE(inside(block.kerb, plan.start.position));
        // Together with the line above this puts the start in the band between kerb and lot, which
        // is the sidewalk.
        EXPECT_FALSE(inside(block.kerb.inset(layout.sidewalk_width), plan.start.position));
        EXPECT_FLOAT_EQ(plan.start.position.y, layout.sidewalk_height);
        EXPECT_FLOAT_EQ(plan.start.yaw, s.yaw);
        // Across the kerb from the start is the street, never the block's lot.
        const Vec3 kerbside = plan.start.position + plan.start.toward_street * layout.sidewalk_width;
        EXPECT_FALSE(inside(block.kerb, kerbside));
        // A dot product of zero means the start faces at a right angle to the street direction, so
        // along the street and not into it.
        EXPECT_NEAR(std::abs(glm::dot(plan.start.toward_street, plan.start.forward())), 0.0f, 1e-6f);
    }
}

TEST(CityPlan, SampledRingKeepsCornersAndEqualPieces) {
    const std::vector<Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const std::vector<Vec3> nodes = content::sample_ring(square, 4.0f);
    // 10 / 4 = 2.5 gives two pieces, not three, as three would be 3.33 m each and closer together
    // than the 4 m asked for.
    ASSERT_EQ(nodes.size(), 8u);  // 10 m edges cut in two pieces of 5 m
    EXPECT_EQ(nodes[0], square[0]);
    // With two pieces per edge the corners land on the even indices and the midpoints on the odd
    // ones, so nodes[1] is halfway along the first edge.
    EXPECT_EQ(nodes[2], square[1]);
    EXPECT_FLOAT_EQ(nodes[1].x, 5.0f);
    EXPECT_EQ(content::sample_ring(square, 30.0f).size(), 4u);  // short edges stay whole
}

}  // namespace
