// Ten minutes of "first" headless with a fixed seed, the player walking a loop round the start blocks
// (15 s each way), with the population manager running at a quality preset (argument 0..3; default 0).
// Checked every frame after start-up, printed every 60 s of game time, exit 1 when a limit broke:
//   active   pool members switched on (cars, people, police); never above the preset's cap
//            (a spawn goes ahead while fewer than 16 are on at its check, and at most 10 at the
//            other levels, so 16 at level 0 and 11 at the others)
//   in_view  share of frames with at least one pool member's capsule inside the camera's view
//            (goal: most of the time, above 50 %)
//   objects  the scene's object count; never different from the count after start-up
//   allocs   heap calls (malloc level, the physics library's allocator included) in the frames after
//            the first 60 s; goal 0
//   spawned  pool members switched on since the start (how much the pools churn)
// At the end: the blocks the physics and navigation recyclers took from the heap after start-up, per
// size class (their top-up one second in included; any more is where heap calls in play came from),
// and the most each class held at once.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "ai/enemy_subscribe.h"
#include "counting_allocator.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/math/geometry.h"
#include "platform/math/random.h"
#include "platform/navigation/detail/detour_block_recycling.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_block_recycling.h"
#include "platform/storage/data_folder.h"
#include "populated_city.h"
#include "traffic/quality_presets.h"

namespace {

constexpr int k_seconds = 600;
constexpr int k_start_frames = 3;           // the load, start-up, the pools switching themselves off
constexpr int k_allocation_warm_up = 3600;  // frames before heap calls count

bool any_in_view(const traffic::AI_Manager& manager) {
    const platform::Camera* camera = platform::main_camera();
    if (!camera) return false;
    const auto planes = platform::frustum_planes(camera->view_projection());
    for (const auto* pool : {&manager.all_ai_characters_spawned, &manager.all_ai_police_characters_spawned,
                             &manager.all_cars_spawned}) {
        for (const platform::Ref<platform::GameObject>& member : *pool) {
            const platform::GameObject* object = member.get();
            if (!object || !object->active_self()) continue;
            const auto* collider = object->get_component<platform::Collider>();
            const platform::Bounds box =
                collider ? collider->bounds()
                         : platform::Bounds{object->transform().position(), {0.5f, 1.0f, 0.5f}};
            if (platform::test_planes_aabb(planes, box)) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 0;
    if (level < 0 || level > 3) {
        std::fprintf(stderr, "usage: bench_population_soak [quality 0..3]\n");
        return 2;
    }
    if (!bench_support::set_up_city_bench("population_soak", level)) return 2;
    const int cap = level == 0 ? traffic::k_population_below : traffic::k_reduced_quality_population + 1;
    bench_support::PopulatedCity city;
    platform::random_reseed(25);
    city.restart("first", bench_support::walk_loop_script(k_seconds));
    while (city.frame < k_start_frames)
        city.step();
    const traffic::AI_Manager* manager = traffic::AI_Manager::ai_manager_singleton.get();
    if (!manager) {
        std::fprintf(stderr, "population soak: the city has no population manager\n");
        return 1;
    }
    const auto bullet_at_start = platform::detail::bullet_block_counts();
    const auto detour_at_start = platform::detail::detour_block_counts();
    const std::size_t objects = city.engine.scene().objects().size();
    int most_active = 0, frames_in_view = 0, judged = 0, object_changes = 0;
    long long allocations = 0, allocating_frames = 0, spawned = 0;
    std::set<const platform::GameObject*> was_active;
    bool ok = true;
    // BOROUGH_TRACE_ALLOCATIONS=1 prints the stack of every counted heap call to stderr.
    const bool trace = std::getenv("BOROUGH_TRACE_ALLOCATIONS") != nullptr;
    for (int frame = k_start_frames + 1; frame <= k_seconds * 60; ++frame) {
        const bool counted = frame > k_allocation_warm_up;
        if (trace && counted) bench_support::trace_allocations(true);
        const long long before = bench_support::allocation_count();
        city.step();
        const long long made = bench_support::allocation_count() - before;
        if (trace) bench_support::trace_allocations(false);
        if (counted) {
            allocations += made;
            allocating_frames += made > 0 ? 1 : 0;
        }
        // Judging allocates (the set below): it runs outside the counted stretch of each frame.
        const int active = bench_support::active_pool_members(*manager);
        most_active = std::max(most_active, active);
        ++judged;
        frames_in_view += any_in_view(*manager) ? 1 : 0;
        if (city.engine.scene().objects().size() != objects) ++object_changes;
        for (const auto* pool : {&manager->all_ai_characters_spawned,
                                 &manager->all_ai_police_characters_spawned, &manager->all_cars_spawned}) {
            for (const auto& member : *pool) {
                const platform::GameObject* object = member.get();
                if (!object) continue;
                if (object->active_self() && was_active.insert(object).second) ++spawned;
                if (!object->active_self()) was_active.erase(object);
            }
        }
        if (frame % 3600 == 0) {
            std::printf(
                "t=%3ds active=%d (max %d, cap %d) in_view=%.1f%% objects=%zu (changes %d) "
                "allocs=%lld in %lld frames spawned=%lld\n",
                frame / 60, active, most_active, cap, 100.0 * frames_in_view / judged,
                city.engine.scene().objects().size(), object_changes, allocations, allocating_frames,
                spawned);
            std::fflush(stdout);
        }
    }
    const auto bullet_at_end = platform::detail::bullet_block_counts();
    const auto detour_at_end = platform::detail::detour_block_counts();
    std::printf("physics blocks made after start-up (bytes: made, most held):");
    for (int i = 0; i < platform::detail::BulletBlockCounts::k_classes; ++i) {
        std::printf(" %d: %lld, %lld", 32 << i,
                    static_cast<long long>(bullet_at_end.classes[i].made - bullet_at_start.classes[i].made),
                    static_cast<long long>(bullet_at_end.classes[i].peak_in_use));
    }
    std::printf("\nnavigation blocks made after start-up (bytes: made, most held):");
    for (int i = 0; i < platform::detail::DetourBlockCounts::k_classes; ++i) {
        std::printf(" %d: %lld, %lld", 64 << i,
                    static_cast<long long>(detour_at_end.classes[i].made - detour_at_start.classes[i].made),
                    static_cast<long long>(detour_at_end.classes[i].peak_in_use));
    }
    std::printf("\n");
    const double in_view = static_cast<double>(frames_in_view) / judged;
    if (most_active > cap) {
        std::printf("FAIL: %d pool members active at once, above the cap of %d\n", most_active, cap);
        ok = false;
    }
    if (in_view <= 0.5) {
        std::printf("FAIL: people in view in only %.1f%% of the frames\n", 100.0 * in_view);
        ok = false;
    }
    if (object_changes > 0) {
        std::printf("FAIL: the object count changed in %d frames after start-up\n", object_changes);
        ok = false;
    }
    if (allocations > 0) {
        std::printf("FAIL: %lld heap calls in %lld frames after the first 60 s\n", allocations,
                    allocating_frames);
        ok = false;
    }
    std::printf(
        "%s: quality %d, %d s, most active %d of cap %d, in view %.1f%%, %lld spawns, %lld heap calls "
        "after 60 s\n",
        ok ? "PASS" : "FAIL", level, k_seconds, most_active, cap, 100.0 * in_view, spawned, allocations);
    return ok ? 0 : 1;
}
