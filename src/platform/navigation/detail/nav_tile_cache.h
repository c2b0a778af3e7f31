#pragma once
// The Recast build and the Detour tile cache behind NavigationWorld. Only this folder's sources use
// it; Recast and Detour types are forward-declared so no header pulls them in.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_input.h"
#include "platform/navigation/nav_mesh_settings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform::detail {

using ObstacleId = std::uint32_t;  // 0: none

class NavTileCache {
public:
    NavTileCache();
    ~NavTileCache();
    NavTileCache(const NavTileCache&) = delete;
    NavTileCache& operator=(const NavTileCache&) = delete;

    // Replaces everything with a mesh built from `input` (already validated). False with `error` set
    // when Recast or Detour fail (out of memory, too many tiles for 32-bit polygon references).
    bool build(const NavMeshInput& input, const NavMeshSettings& settings, NavMeshBuildStats& stats,
               std::string& error);
    void clear();
    bool has_mesh() const;

    dtNavMesh* mesh() const;
    dtNavMeshQuery* query() const;

    // Obstacles cut the mesh at their footprint grown by the agent radius. Changes queue until `flush`.
    // 0 when the obstacle table is full.
    ObstacleId add_cylinder(Vec3 base, float radius, float height);
    ObstacleId add_box(Vec3 centre, Vec3 half_extents, float yaw_radians);
    void remove(ObstacleId id);
    // Applies queued obstacle changes by rebuilding the tiles they touch; true when a tile changed.
    bool flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::detail
