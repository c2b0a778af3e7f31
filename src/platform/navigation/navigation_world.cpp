/*
 * Owns one tiled Detour mesh and steps the agents and obstacles registered on it. A build wipes
 * the old mesh, validates the input, fills the tiles and lets the enabled obstacles cut them
 * again. Later obstacle changes only raise a dirty flag, which flush_obstacles turns into tile
 * work before a query or the agents' steps. Each frame the obstacles go first, then the agents
 * pass through prepare, avoid and advance as three separate loops.
 */
#include "platform/navigation/navigation_world.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/math/vector.h"
#include "platform/navigation/detail/agent_avoidance.h"
#include "platform/navigation/detail/detour_block_recycling.h"
#include "platform/navigation/detail/nav_tile_cache.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"

namespace platform {

// The comma operator puts the allocation hook in before the tile cache is made, so nothing the
// cache takes through Detour predates the hook. Registration with the engine waits until the
// members exist, since the engine may call back from then on.
NavigationWorld::NavigationWorld(Engine& engine, NavMeshSettings settings)
    : engine_(engine),
      settings_(settings),
      tiles_((detail::install_detour_block_recycling(), std::make_unique<detail::NavTileCache>())),
      avoidance_(std::make_unique<detail::AgentAvoidance>()) {
    agents_.reserve(64);
    on_mesh_.reserve(64);
    obstacles_.reserve(64);
    engine_.add_system(*this);
}

NavigationWorld::~NavigationWorld() {
    engine_.remove_system(*this);
}

NavigationWorld* NavigationWorld::of(const Component& component) {
    return component.game_object().scene().engine().find_system<NavigationWorld>();
}

bool NavigationWorld::has_mesh() const {
    return tiles_->has_mesh();
}

// Raises the version even when there was no mesh. Agents and obstacles stay registered, so a
// following build can serve them again; they only let go of what they held on the old tiles.
void NavigationWorld::clear() {
    tiles_->clear();
    stats_ = {};
    ++version_;
    obstacles_dirty_ = false;
    for (const Ref<NavMeshAgent>& ref : agents_) {
        if (NavMeshAgent* agent = ref.get()) agent->detach();
    }
    for (const Ref<NavMeshObstacle>& ref : obstacles_) {
        if (NavMeshObstacle* obstacle = ref.get()) obstacle->forget_carve();
    }
}

// Clearing comes before validation, so rejected input leaves no mesh rather than the old one. A
// successful build raises the version twice: from 1, clear makes it 2 and the finished mesh 3.
bool NavigationWorld::build(const NavMeshInput& input) {
    clear();
    if (const std::string fault = validate(input); !fault.empty()) {
        log("navigation mesh: bad input: " + fault + "; no mesh was built");
        return false;
    }
    std::string error;
    if (!tiles_->build(input, settings_, stats_, error)) {
        // The builder writes into stats_ directly, so a failed build could otherwise leave partial
        // figures behind.
        stats_ = {};
        log("navigation mesh: " + error + "; no mesh was built");
        return false;
    }
    ++version_;
    // The stock comes on top of what the mesh holds: again once the scene's standing obstacles have
    // cut it (they cut after standing still for half a second).
    detail::keep_spare_detour_blocks();
    seconds_to_restock_ = 1.0f;
    // Agents attach at their next step; obstacles already on cut the new mesh at once.
    for (const Ref<NavMeshObstacle>& ref : obstacles_) {
        NavMeshObstacle* obstacle = ref.get();
        if (obstacle && obstacle->is_active_and_enabled()) obstacle->carve(*this);
    }
    return true;
}

bool NavigationWorld::build_from_scene(LayerMask layers, int area) {
    NavMeshInput input;
    gather_static_geometry(engine_.scene(), layers, area, input);
    return build(input);
}

void NavigationWorld::flush_obstacles() {
    if (!obstacles_dirty_) return;
    obstacles_dirty_ = false;
    // The version rises only when the flush reports a change, which spares agents a needless check
    // of their paths.
    if (tiles_->flush()) ++version_;
}

bool NavigationWorld::sample_position(Vec3 point, float max_distance, NavAreaMask area_mask,
                                      NavMeshHit& hit) {
    hit = {};
    flush_obstacles();
    dtNavMeshQuery* query = tiles_->query();
    // Written as a negated comparison so that NaN is refused too; zero is allowed.
    if (!query || !(max_distance >= 0.0f)) return false;
    // Detour searches a box; the result must also lie within the sphere the caller asked for.
    const float reach = std::min(max_distance, 1.0e5f);
    // The cap on reach keeps the box finite when the caller passes an infinite distance.
    const float extents[3] = {reach, reach, reach};
    dtQueryFilter filter;
    // Detour's polygon flags are 16 bits wide, so higher mask bits are dropped: 0x10001 filters as
    // 0x0001.
    filter.setIncludeFlags(static_cast<unsigned short>(area_mask & 0xFFFFu));
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    // Detour reports success with a zero reference when the box holds no matching polygon, so both
    // tests are needed.
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, &nearest.x)) || ref == 0)
        return false;
    const float d = distance(point, nearest);
    // With a limit of 2, a point off by 1.5 on each axis is inside the box but about 2.6 away, and
    // is refused here.
    if (d > max_distance) return false;
    hit.hit = true;
    hit.position = nearest;
    hit.distance = d;
    unsigned char area = 0;
    // Areas are stored one higher than callers number them, so a stored 1 is reported as 0. If the
    // area can't be read, it stays -1.
    if (dtStatusSucceed(tiles_->mesh()->getPolyArea(ref, &area)) && area >= 1) hit.area = area - 1;
    return true;
}

// A second registration is ignored; a duplicate entry would be stepped twice a frame. Entries
// leave once their object is gone, at the next animation_update.
void NavigationWorld::add_agent(NavMeshAgent& agent) {
    for (const Ref<NavMeshAgent>& ref : agents_) {
        if (ref.get() == &agent) return;
    }
    agents_.emplace_back(&agent);
}

void NavigationWorld::add_obstacle(NavMeshObstacle& obstacle) {
    for (const Ref<NavMeshObstacle>& ref : obstacles_) {
        if (ref.get() == &obstacle) return;
    }
    obstacles_.emplace_back(&obstacle);
}

void NavigationWorld::animation_update(float scaled_delta) {
    std::erase_if(obstacles_, [](const Ref<NavMeshObstacle>& ref) { return ref.get() == nullptr; });
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& ref) { return ref.get() == nullptr; });
    for (const Ref<NavMeshObstacle>& ref : obstacles_) {
        NavMeshObstacle* obstacle = ref.get();
        if (obstacle && obstacle->is_active_and_enabled()) obstacle->advance(*this, scaled_delta);
    }
    // Must follow the obstacles' advance and precede prepare, so that agents plan on the mesh as
    // cut this frame.
    flush_obstacles();
    if (seconds_to_restock_ > 0.0f) {
        seconds_to_restock_ -= scaled_delta;
        if (seconds_to_restock_ <= 0.0f) detail::keep_spare_detour_blocks();
    }
    // As a crowd does: every agent first settles and wants a velocity, then each chooses one from where
    // the others stand and head at that moment, then all move.
    // A crowd's agents outgrow the cache: each pass asks for those a few places ahead early.
    constexpr std::size_t k_ahead = 4;
    on_mesh_.clear();
    // The count is taken once and entries are reached by index, so an agent added during prepare
    // may grow the vector and waits for the next frame.
    for (std::size_t i = 0, n = agents_.size(); i < n; ++i) {
        // Two stages, because the object's address has to be read from its entry: at i = 0 entry 8
        // is requested, at i = 4 the object behind it, and at i = 8 both are used.
        if (i + 2 * k_ahead < n) agents_[i + 2 * k_ahead].prefetch_entry();
        if (i + k_ahead < n) agents_[i + k_ahead].prefetch_object();
        NavMeshAgent* agent = agents_[i].get();
        if (!agent || !agent->is_active_and_enabled()) continue;
        agent->prepare(*this);
        // Asked after prepare, which may have attached the agent just now.
        if (agent->is_on_nav_mesh()) on_mesh_.push_back(agent);
    }
    avoidance_->index(on_mesh_);
    const std::size_t walking = on_mesh_.size();
    for (std::size_t i = 0; i < walking; ++i) {
        if (i + k_ahead < walking) __builtin_prefetch(on_mesh_[i + k_ahead]);
        on_mesh_[i]->avoid(*this);
    }
    for (std::size_t i = 0; i < walking; ++i) {
        if (i + k_ahead < walking) __builtin_prefetch(on_mesh_[i + k_ahead]);
        on_mesh_[i]->advance(*this, scaled_delta);
    }
}

void NavigationWorld::scene_unloading(Scene& /*scene*/) {
    // Runs before the lists are emptied, since it needs them to detach the agents and reset the
    // obstacles.
    clear();
    agents_.clear();
    obstacles_.clear();
}

void NavigationWorld::scene_loaded(Scene& /*scene*/) {
    if (build_on_load_) build_from_scene(*build_on_load_);
}

bool sample_position(Vec3 point, float max_distance, NavAreaMask area_mask, NavMeshHit& hit) {
    hit = {};
    NavigationWorld* world = engine().find_system<NavigationWorld>();
    return world && world->sample_position(point, max_distance, area_mask, hit);
}

}  // namespace platform
