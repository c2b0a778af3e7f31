#pragma once
// The navigation mesh of the current scene and the agents and obstacles on it. One per engine, added on
// construction; components find it with `engine().find_system<NavigationWorld>()`.
//
// The mesh is tiled: obstacles switched on or off (or moved) rebuild only the tiles under them, and the
// change is applied before the next query or agent step, so a path planned after `set_enabled(true)`
// already goes round the obstacle. Agents move in the frame's animation slot, after every update and
// delayed call (a brain's `set_destination` in update moves the agent that frame) and before
// late_update (after-update code reads where the agent went).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_input.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace platform {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;

namespace detail {
class AgentAvoidance;
class NavTileCache;
}  // namespace detail

struct NavMeshHit {
    bool hit = false;
    Vec3 position{0.0f};  // the nearest mesh point; the zero vector when none was found
    float distance = k_infinity;
    int area = -1;
};

class NavigationWorld final : public EngineSystem {
public:
    explicit NavigationWorld(Engine& engine, NavMeshSettings settings = {});
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    const NavMeshSettings& settings() const { return settings_; }
    // Takes effect at the next build.
    void set_settings(const NavMeshSettings& settings) { settings_ = settings; }

    // Replaces the mesh. Bad input logs what is wrong and keeps no mesh (agents detach); false then.
    bool build(const NavMeshInput& input);
    // Builds from the scene's static box and mesh colliders on `layers`, all in one area.
    bool build_from_scene(LayerMask layers, int area = 0);
    // Builds from the static colliders on `layers` every time a scene has loaded (after its builders).
    void build_on_scene_load(std::optional<LayerMask> layers) { build_on_load_ = layers; }
    void clear();
    bool has_mesh() const;
    const NavMeshBuildStats& last_build() const { return stats_; }
    // Bumped whenever the mesh changes (a build, an obstacle change); agents then check their paths.
    std::uint64_t version() const { return version_; }

    // The mesh point nearest to `point` within `max_distance` (metres) on the areas in `area_mask`.
    bool sample_position(Vec3 point, float max_distance, NavAreaMask area_mask, NavMeshHit& hit);

    // --- engine hooks
    void animation_update(float scaled_delta) override;
    void scene_unloading(Scene& scene) override;
    void scene_loaded(Scene& scene) override;

    // --- used by agents and obstacles (not by game code)
    void add_agent(NavMeshAgent& agent);
    void add_obstacle(NavMeshObstacle& obstacle);
    detail::NavTileCache& tiles() { return *tiles_; }
    detail::AgentAvoidance& avoidance() { return *avoidance_; }
    // Applies queued obstacle changes; called before every query.
    void flush_obstacles();
    // Full path searches made by agents since the world was made (keeping a path costs none).
    long long path_plans() const { return path_plans_; }
    void count_plan() { ++path_plans_; }
    void obstacle_changed() { obstacles_dirty_ = true; }
    static NavigationWorld* of(const class Component& component);

private:
    Engine& engine_;
    NavMeshSettings settings_;
    NavMeshBuildStats stats_;
    std::unique_ptr<detail::NavTileCache> tiles_;
    std::unique_ptr<detail::AgentAvoidance> avoidance_;
    std::optional<LayerMask> build_on_load_;
    std::uint64_t version_ = 1;
    long long path_plans_ = 0;
    bool obstacles_dirty_ = false;
    float seconds_to_restock_ = 0.0f;  // until the block stock is topped up again after a build
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
    std::vector<NavMeshAgent*> on_mesh_;  // this frame's agents on the mesh
};

// The current engine's navigation world, or false with no world or no mesh.
bool sample_position(Vec3 point, float max_distance, NavAreaMask area_mask, NavMeshHit& hit);

}  // namespace platform
