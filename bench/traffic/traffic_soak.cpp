// Ten minutes of "first" headless with a fixed seed (argument 1: seconds, default 600; argument 2:
// quality 0..3, default 0), the player walking a loop round the start blocks, judging every active
// traffic car every frame after start-up. Printed every 60 s of game time, exit 1 when a limit broke:
//   in_lane   share of car-frames within 1.5 m (half a lane) of the line between the node the car
//             left and the node it drives to (goal: most of the time, above 80 %)
//   upside    car-frames with the car's up pointing below the horizon (goal 0)
//   below     car-frames with the car more than 0.5 m under the road (goal 0)
//   stuck     cars that stood still (below 0.5 m/s) for more than 20 s running without a brake
//             request from their sensor, i.e. without an obstacle ahead (goal 0)
//   speed     mean forward speed of the cars not braking, m/s
//   wrecks    cars that exploded; crashes: health lost in collisions, summed

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/game_object.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/storage/data_folder.h"
#include "populated_city.h"
#include "traffic/main_car_ai_script.h"
#include "traffic/path_maker.h"
#include "traffic/quality_presets.h"

namespace {

constexpr int k_start_frames = 3;
constexpr float k_half_lane = 1.5f;       // m
constexpr float k_still_speed = 0.5f;     // m/s
constexpr float k_stuck_seconds = 20.0f;  // s
constexpr float k_below_ground = -0.5f;   // m, the road is at 0
constexpr double k_in_lane_goal = 0.8;

// Distance in the ground plane from p to the segment a-b.
float distance_to_segment(platform::Vec3 p, platform::Vec3 a, platform::Vec3 b) {
    const platform::Vec3 ab(b.x - a.x, 0.0f, b.z - a.z);
    const platform::Vec3 ap(p.x - a.x, 0.0f, p.z - a.z);
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    const float t = len2 > 0.0f ? std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.0f, 1.0f) : 0.0f;
    const float dx = ap.x - ab.x * t, dz = ap.z - ab.z * t;
    return std::sqrt(dx * dx + dz * dz);
}

struct CarRecord {
    float still_for = 0.0f;
    bool counted_stuck = false;
    bool counted_wreck = false;
};

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    const int level = argc > 2 ? std::atoi(argv[2]) : 0;
    if (seconds <= 0 || level < 0 || level > 3) {
        std::fprintf(stderr, "usage: bench_traffic_soak [seconds] [quality 0..3]\n");
        return 2;
    }
    if (!bench_support::set_up_city_bench("traffic_soak", level)) return 2;
    bench_support::PopulatedCity city;
    platform::random_reseed(25);
    city.restart("first", bench_support::walk_loop_script(seconds));
    while (city.frame < k_start_frames)
        city.step();
    const traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get();
    if (!manager || manager->all_cars_spawned.empty()) {
        std::fprintf(stderr, "traffic soak: the city has no car pool\n");
        return 1;
    }
    std::map<const traffic::main_car_ai_script*, CarRecord> records;
    long long car_frames = 0, in_lane = 0, upside = 0, below = 0, moving_frames = 0;
    double speed_sum = 0.0;
    // Car-frames by distance from the lane line: below 0.5, 1, 1.5, 3, 6 m and beyond.
    long long off_lane_bins[6] = {};
    int stuck = 0, wrecks = 0, most_active = 0;
    float crash_damage = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int frame = k_start_frames + 1; frame <= seconds * 60; ++frame) {
        city.step();
        int active = 0;
        for (const auto& member : manager->all_cars_spawned) {
            const platform::GameObject* object = member.get();
            auto* car = object ? object->get_component<traffic::main_car_ai_script>() : nullptr;
            if (!car) continue;
            CarRecord& record = records[car];
            if (!object->active_self()) {
                record = CarRecord{};
                continue;
            }
            ++active;
            if (!car->explode_once) {
                if (!record.counted_wreck) ++wrecks;
                record.counted_wreck = true;
                continue;  // a wreck is judged no more
            }
            ++car_frames;
            const platform::Transform& t = object->transform();
            const platform::Vec3 at = t.position();
            if (t.up().y < 0.0f) ++upside;
            if (at.y < k_below_ground) ++below;
            const traffic::Path_maker* path = car->path.get();
            const int count = path ? path->node_count() : 0;
            if (count > 0) {
                const int to = ((car->currentnode % count) + count) % count;
                const int from = (to + count - 1) % count;
                const auto* a = path->optimized_list_of_nodes[static_cast<std::size_t>(from)].get();
                const auto* b = path->optimized_list_of_nodes[static_cast<std::size_t>(to)].get();
                const float off = a && b ? distance_to_segment(at, a->position(), b->position()) : 1e9f;
                if (off <= k_half_lane) ++in_lane;
                const int bin = off < 0.5f   ? 0
                                : off < 1.0f ? 1
                                : off < 1.5f ? 2
                                : off < 3.0f ? 3
                                : off < 6.0f ? 4
                                             : 5;
                ++off_lane_bins[bin];
            }
            if (!car->isbrake) {
                speed_sum += car->zVel;
                ++moving_frames;
            }
            if (std::fabs(car->zVel) < k_still_speed && !car->isbrake) {
                record.still_for += dt;
            } else {
                record.still_for = 0.0f;
            }
            if (record.still_for > k_stuck_seconds && !record.counted_stuck) {
                record.counted_stuck = true;
                ++stuck;
                std::printf("stuck: %s at (%.1f, %.1f, %.1f) yaw %.0f node %d health %.0f wheels down %d\n",
                            object->name().c_str(), at.x, at.y, at.z, t.euler_angles().y, car->currentnode,
                            car->Car_health, car->tiresOnGround);
            }
        }
        most_active = std::max(most_active, active);
        if (frame % 3600 == 0 || frame == seconds * 60) {
            crash_damage = 0.0f;
            for (const auto& member : manager->all_cars_spawned) {
                const auto* car = member ? member->get_component<traffic::main_car_ai_script>() : nullptr;
                if (car && member->active_self()) crash_damage += 100.0f - std::max(car->Car_health, 0.0f);
            }
            std::printf(
                "t=%3ds active=%d (max %d) in_lane=%.1f%% upside=%lld below=%lld stuck=%d speed=%.1f m/s "
                "wrecks=%d damage_now=%.0f\n",
                frame / 60, active, most_active, car_frames ? 100.0 * in_lane / car_frames : 0.0, upside,
                below, stuck, moving_frames ? speed_sum / moving_frames : 0.0, wrecks, crash_damage);
            std::fflush(stdout);
        }
    }
    std::printf(
        "distance from the lane line (m): <0.5 %lld, <1 %lld, <1.5 %lld, <3 %lld, <6 %lld, more %lld\n",
        off_lane_bins[0], off_lane_bins[1], off_lane_bins[2], off_lane_bins[3], off_lane_bins[4],
        off_lane_bins[5]);
    const double lane_share = car_frames ? static_cast<double>(in_lane) / car_frames : 0.0;
    bool ok = true;
    if (car_frames == 0) {
        std::printf("FAIL: no car ever drove\n");
        ok = false;
    }
    if (lane_share <= k_in_lane_goal) {
        std::printf("FAIL: cars in their lane in only %.1f%% of car-frames\n", 100.0 * lane_share);
        ok = false;
    }
    if (upside > 0 || below > 0 || stuck > 0) {
        std::printf("FAIL: %lld car-frames upside down, %lld below the road, %d cars stuck\n", upside, below,
                    stuck);
        ok = false;
    }
    std::printf(
        "%s: quality %d, %d s, %lld car-frames, in lane %.1f%%, upside %lld, below %lld, stuck %d, "
        "mean speed %.1f m/s, wrecks %d\n",
        ok ? "PASS" : "FAIL", level, seconds, car_frames, 100.0 * lane_share, upside, below, stuck,
        moving_frames ? speed_sum / moving_frames : 0.0, wrecks);
    return ok ? 0 : 1;
}
