/*
 * Keeps the cut that one obstacle makes in the navigation mesh, known by `carved_id_`, where 0
 * means no cut. Enabling cuts at once; afterwards `advance` compares the position with the last
 * recorded one and removes, recuts or waits. `carve` and `uncarve` queue their change in the tile
 * cache and tell the world, which can flush several changes together.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/vector.h"
#include "platform/navigation/detail/nav_tile_cache.h"
#include "platform/navigation/navigation_world.h"

namespace platform {

void NavMeshObstacle::on_enable() {
    NavigationWorld* world = NavigationWorld::of(*this);
    if (!world) return;
    world->add_obstacle(*this);
    still_seconds_ = 0.0f;
    refused_ = false;
    carve(*world);
}

void NavMeshObstacle::on_disable() {
    if (NavigationWorld* world = NavigationWorld::of(*this)) uncarve(*world);
    carved_id_ = 0;
}

void NavMeshObstacle::carve(NavigationWorld& world) {
    // Dropping the old cut first lets a repeated call move the hole rather than add a second one.
    uncarve(world);
    if (!world.has_mesh()) return;
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossy_scale());
    const Vec3 c = t.transform_point(center);
    detail::NavTileCache& tiles = world.tiles();
    if (shape == cylinder) {
        const float r = radius * std::max(scale.x, scale.z);
        const float h = height * scale.y;
        // `add_cylinder` wants the base: centre height 1 and h 2 give 0.
        carved_id_ = tiles.add_cylinder(c - Vec3(0.0f, 0.5f * h, 0.0f), r, h);
    } else {
        const Vec3 forward = t.forward();
        // Yaw alone is kept: forward +Z gives 0, +X gives a quarter turn.
        const float yaw = std::atan2(forward.x, forward.z);
        carved_id_ = tiles.add_box(c, 0.5f * size * scale, yaw);
    }
    if (carved_id_ == 0) {
        refused_ = true;
        log("NavMeshObstacle on '" + game_object().name() + "': too many obstacles; this one cuts nothing");
        return;
    }
    carved_position_ = t.position();
    world.obstacle_changed();
}

void NavMeshObstacle::uncarve(NavigationWorld& world) {
    if (carved_id_ == 0) return;
    world.tiles().remove(carved_id_);
    carved_id_ = 0;
    world.obstacle_changed();
}

void NavMeshObstacle::advance(NavigationWorld& world, float dt) {
    if (!world.has_mesh() || refused_) return;
    const Vec3 now = transform().position();
    const bool moved = distance(now, carved_position_) > move_threshold;
    if (moved) {
        // Small steps add up until here: at threshold 0.1, two steps of 0.06 count as a move.
        carved_position_ = now;
        still_seconds_ = 0.0f;
        if (carve_only_stationary) {
            uncarve(world);
        } else {
            carve(world);
        }
        return;
    }
    if (carved_id_ != 0) return;
    still_seconds_ += dt;
    if (!carve_only_stationary || still_seconds_ >= stationary_seconds) carve(world);
}

}  // namespace platform
