// The city "first" with 40, 80, 160 and 320 copies of the shipped pedestrian prefab (capsule, body,
// agent, animator, the 12-bone ragdoll), standing or walking their sidewalk rings node to node.
// Reports the time per frame, heap allocations per frame, the bodies in the simulation and how many
// pedestrians fell below the street (goal: none) after 10 s of warm-up plus the measured frames.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "content/city_scenes.h"
#include "counting_allocator.h"
#include "headless_game.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/animation/controller_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene_file/asset_folder.h"
#include "platform/scene_file/component_registry.h"
#include "platform/scene_file/scene_file.h"
#include "platform/storage/data_folder.h"

namespace {

using platform::Vec3;

constexpr int k_warm_frames = 600;

// Walks its ring node by node, setting the destination every frame as the walkers' brains do.
class NodeWalker : public platform::Behaviour {
    BOROUGH_COMPONENT(NodeWalker)
public:
    std::vector<Vec3> nodes;
    // Index in nodes of the one being walked to; the modulo in update keeps it in range.
    int next = 0;

    void update() override {
        auto* agent = get_component<platform::NavMeshAgent>();
        // The empty check also protects the modulo below from a division by zero.
        if (!agent || nodes.empty()) return;
        // Before the first set_destination there is nothing to have reached, so the walker heads
        // for its initial next instead of skipping it. The 0.05 m of slack counts an agent that
        // halts just outside its stopping distance as arrived.
        if (agent->has_destination() && agent->remaining_distance() <= agent->stopping_distance + 0.05f)
            next = (next + 1) % static_cast<int>(nodes.size());
        agent->set_destination(nodes[static_cast<std::size_t>(next)]);
    }
};

// Collects the walkable rings, one list of node positions for each, in child order, which becomes
// the walking order. Without a "Paths" object the result is empty, and populate reports that.
std::vector<std::vector<Vec3>> walk_rings(const platform::Scene& scene) {
    std::vector<std::vector<Vec3>> rings;
    const platform::GameObject* paths = scene.find("Paths");
    const int walk_layer = platform::engine().layers().index("HumanPath");
    if (!paths) return rings;
    for (const platform::Transform* ring : paths->transform().children()) {
        // The first child's layer decides for the whole ring. The count is tested first because a
        // ring without children has no child(0), and skipping it also means no returned ring is
        // empty.
        if (ring->child_count() == 0 || ring->child(0)->game_object().layer() != walk_layer) continue;
        std::vector<Vec3>& nodes = rings.emplace_back();
        for (const platform::Transform* node : ring->children())
            nodes.push_back(node->position());
    }
    return rings;
}

// A headless game with the city's scenes registered. The scene must be loaded before populate,
// which reads the rings out of it. The pedestrian pointers are not owned here and hold only while
// that scene's objects live.
struct CrowdCity : bench_support::HeadlessGame {
    platform::ComponentRegistry components;
    std::vector<platform::GameObject*> pedestrians;

    CrowdCity(int count, bool walking) {
        platform::register_platform_components(components);
        const auto controller =
            platform::load_animator_controller(platform::asset_path("animators/ai.json").string());
        if (controller) platform::register_animator_controller(controller.controller);
        content::register_scenes(engine);
    }

    void populate(platform::Scene& scene, int count, bool walking) {
        const std::vector<std::vector<Vec3>> rings = walk_rings(scene);
        if (rings.empty()) {
            std::fprintf(stderr, "city crowd: no walking rings in the scene\n");
            return;
        }
        platform::SceneFileLoader loader(components);
        // Spread evenly over every node of every ring, and between nodes once there are more people than
        // nodes, so nobody starts inside another's capsule.
        std::vector<std::pair<int, int>> slots;
        // Flattens the rings into one list of (ring, node) pairs, so a single index can spread
        // people over all of them.
        for (std::size_t r = 0; r < rings.size(); ++r)
            for (std::size_t k = 0; k < rings[r].size(); ++k)
                slots.emplace_back(static_cast<int>(r), static_cast<int>(k));
        if (std::getenv("CROWD_BENCH_VERBOSE"))
            std::fprintf(stderr, "city crowd: %zu rings, %zu nodes\n", rings.size(), slots.size());
        for (int i = 0; i < count; ++i) {
            // Multiplying before dividing keeps the spread even, and i < count keeps the slot in
            // range. With 100 nodes and 160 people, person 1 gets 100 / 160 = slot 0 and person 2
            // gets 200 / 160 = slot 1.
            const std::size_t slot =
                static_cast<std::size_t>(i) * slots.size() / static_cast<std::size_t>(count);
            const std::vector<Vec3>& ring = rings[static_cast<std::size_t>(slots[slot].first)];
            const int at = slots[slot].second;
            // Between this node and the next, by how many people share the node.
            const float along =
                static_cast<float>(i) * static_cast<float>(slots.size()) / static_cast<float>(count) -
                static_cast<float>(slot);
            const Vec3 from = ring[static_cast<std::size_t>(at)];
            // The modulo closes the ring: the last node leads back to the first.
            const Vec3 to = ring[static_cast<std::size_t>((at + 1) % static_cast<int>(ring.size()))];
            const platform::SceneFileLoad load = loader.load_prefab(scene, "pedestrian");
            // A failed load ends the placing, leaving those already placed, so the "pedestrians"
            // counter then shows fewer than asked for.
            if (!load) {
                std::fprintf(stderr, "city crowd: %s\n", load.error.c_str());
                return;
            }
            platform::GameObject& p = *load.roots.front();
            p.transform().set_position(from + (to - from) * along - Vec3(0, 0.3f, 0));
            if (walking) {
                auto& walker = p.add_component<NodeWalker>();
                walker.nodes = ring;
                // Starts toward the node ahead of the starting point, so all walkers go round in
                // node order and none turns back first.
                walker.next = (at + 1) % static_cast<int>(ring.size());
            }
            pedestrians.push_back(&p);
        }
    }

    // Looks at heights at the moment of the call, more than 1 m below zero counting as fallen;
    // someone who dropped and came back up earlier is not included.
    int fallen() const {
        int n = 0;
        for (const platform::GameObject* p : pedestrians)
            n += p->transform().position().y < -1.0f ? 1 : 0;
        return n;
    }
};

void city_crowd(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "borough_city_crowd_bench";
    std::filesystem::create_directories(data);
    platform::set_data_folder(data);
    const int count = static_cast<int>(state.range(0));
    const bool walking = state.range(1) != 0;
    CrowdCity city(count, walking);
    city.restart("first", "");
    // The crowd joins before the warm-up, so its loading, settling and first path plans stay out
    // of the measured frames.
    city.populate(city.engine.scene(), count, walking);
    while (city.frame < k_warm_frames)
        city.step();
    const long long before = bench_support::allocation_count();
    long long frames = 0;
    for (auto _ : state) {
        city.step();
        ++frames;
    }
    // One difference over the whole loop, averaged: a single frame's burst shows only as its
    // share, 300 allocations in one of 300 frames reading as 1.
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::allocation_count() - before) /
                                         static_cast<double>(std::max(1LL, frames));
    state.counters["pedestrians"] = static_cast<double>(city.pedestrians.size());
    state.counters["fallen"] = city.fallen();
    state.counters["simulated_bodies"] = city.physics.simulated_body_count();
    state.SetLabel(walking ? "walking" : "standing");
}

}  // namespace

// Four crowd sizes, each standing and walking, make eight cases. Each call builds its own city, so
// no crowd carries over, and 300 frames are 5 s of game time.
BENCHMARK(city_crowd)
    ->ArgsProduct({{40, 80, 160, 320}, {0, 1}})
    ->ArgNames({"pedestrians", "walking"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

BENCHMARK_MAIN();
