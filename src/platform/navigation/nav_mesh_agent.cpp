#include "platform/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/navigation/detail/agent_avoidance.h"
#include "platform/navigation/detail/nav_tile_cache.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {
namespace detail {

// Corners looked at ahead of the agent; the remaining distance past the last one is taken straight.
inline constexpr int k_corner_count = 8;

struct AgentPath {
    dtPathCorridor corridor;
    dtLocalBoundary walls;  // the mesh edges near the agent, for avoidance
    dtQueryFilter filter;
    std::vector<dtPolyRef> polys;  // planning scratch, sized once
    float corners[k_corner_count * 3] = {};
    unsigned char corner_flags[k_corner_count] = {};
    dtPolyRef corner_polys[k_corner_count] = {};
    int corner_count = 0;
};

void AgentPathDeleter::operator()(AgentPath* path) const {
    delete path;
}

}  // namespace detail

namespace {

const float* raw(const Vec3& v) {
    return &v.x;
}
Vec3 vec(const float* p) {
    return Vec3(p[0], p[1], p[2]);
}
// Detour polygon flags are 16 bits: areas 16..31 are never built, so their mask bits select nothing.
unsigned short include_flags(NavAreaMask mask) {
    return static_cast<unsigned short>(mask & 0xFFFFu);
}
// Moves further than this between two agent steps count as a teleport: attach again.
constexpr float k_teleport_distance = 1.0f;
// A walked body this far below its mesh point has fallen through the ground: put it back.
constexpr float k_fell_through_depth = 1.0f;
// Destinations closer than this to the planned one are the same destination.
constexpr float k_same_destination = 1e-3f;
// Others are looked for this many radii round an agent, and the walls near it are gathered again once
// it has walked a quarter of that.
constexpr float k_neighbour_range_radii = 12.0f;

Vec3 flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}

}  // namespace

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::has_path() const {
    return attached_ && planned_;
}

int NavMeshAgent::corner_count() const {
    return path_ ? path_->corner_count : 0;
}
Vec3 NavMeshAgent::corner(int index) const {
    if (!path_ || index < 0 || index >= path_->corner_count) return Vec3(0.0f);
    return vec(&path_->corners[3 * index]);
}

void NavMeshAgent::on_enable() {
    NavigationWorld* world = NavigationWorld::of(*this);
    if (!world) return;
    if (!path_) {
        // Sized once per agent, so planning and following allocate nothing.
        path_.reset(new detail::AgentPath);
        const int max_path = std::max(16, world->settings().max_path_polygons);
        path_->corridor.init(max_path);
        path_->polys.resize(static_cast<std::size_t>(max_path));
    }
    world->add_agent(*this);
    warned_off_mesh_ = false;
    attach(*world);
}

void NavMeshAgent::on_disable() {
    detach();
    release_body();
}

RigidBody* NavMeshAgent::walked_body() {
    if (!body_looked_up_) {
        body_ = get_component<RigidBody>();
        body_looked_up_ = true;
    }
    RigidBody* body = body_.get();
    const bool walked = body && update_position && !body->is_kinematic();
    if (body) body->set_vertical_motion_only(walked);
    return walked ? body : nullptr;
}

void NavMeshAgent::release_body() {
    if (RigidBody* body = body_.get()) body->set_vertical_motion_only(false);
}

void NavMeshAgent::write_position() {
    Vec3 at = position_;
    if (RigidBody* body = walked_body()) {
        // The body carries the height (standing on the ground, falling, landing) unless it sank through.
        // Without a solid collider switched on (a character knocked down, its capsule off) nothing holds
        // it up: it keeps the height it last stood at.
        const float y = transform().position().y;
        if (!body->has_solid_collider()) {
            at.y = has_standing_height_ ? standing_height_ : position_.y;
            const Vec3 v = body->velocity();
            if (v.y < 0.0f) body->set_velocity(Vec3(v.x, 0.0f, v.z));
        } else {
            if (y >= position_.y - k_fell_through_depth) {
                at.y = y;
            } else {
                body->set_velocity(Vec3(0.0f));
            }
            standing_height_ = at.y;
            has_standing_height_ = true;
        }
    }
    transform().set_position(at);
    written_position_ = transform().position();
}

void NavMeshAgent::detach() {
    attached_ = false;
    planned_ = false;
    velocity_ = Vec3(0.0f);
    desired_ = Vec3(0.0f);
    remaining_ = has_destination_ ? k_infinity : 0.0f;
    if (path_) path_->corner_count = 0;
}

bool NavMeshAgent::attach(NavigationWorld& world) {
    if (!path_) return false;
    world.flush_obstacles();
    dtNavMeshQuery* query = world.tiles().query();
    const Vec3 at = transform().position();
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    path_->filter.setIncludeFlags(include_flags(area_mask));
    if (query) {
        query->findNearestPoly(raw(at), raw(world.settings().attach_search_extents), &path_->filter, &ref,
                               &nearest.x);
    }
    if (ref == 0) {
        if (!warned_off_mesh_ && world.has_mesh()) {
            log("NavMeshAgent on '" + game_object().name() +
                "': no navigation mesh near its position; it waits off the mesh");
            warned_off_mesh_ = true;
        }
        detach();
        return false;
    }
    path_->corridor.reset(ref, raw(nearest));
    ++corridor_serial_;
    attached_ = true;
    position_ = nearest;
    velocity_ = Vec3(0.0f);
    if (update_position) transform().set_position(position_);
    written_position_ = transform().position();
    walked_body();
    if (has_destination_) {
        plan(world);
    } else {
        refresh(world);
    }
    return true;
}

bool NavMeshAgent::set_destination(Vec3 target) {
    destination_ = target;
    has_destination_ = true;
    NavigationWorld* world = NavigationWorld::of(*this);
    if (!world || !is_active_and_enabled() || !path_) {
        planned_ = false;
        remaining_ = k_infinity;
        desired_ = Vec3(0.0f);
        return false;
    }
    if (!attached_ && !attach(*world)) return false;
    follow_transform(*world);
    if (keep_path_for(*world, target)) {
        refresh(*world);
        return true;
    }
    return plan(*world);
}

bool NavMeshAgent::keep_path_for(NavigationWorld& world, Vec3 target) {
    if (!planned_ || !path_still_valid(world)) return false;
    if (squared_distance(target, planned_destination_) <= k_same_destination * k_same_destination)
        return true;
    // A target that moved within the path's last polygon only slides the path's end along the mesh.
    dtNavMeshQuery* query = world.tiles().query();
    dtPolyRef end = 0;
    Vec3 end_pos(0.0f);
    query->findNearestPoly(raw(target), raw(world.settings().attach_search_extents), &path_->filter, &end,
                           &end_pos.x);
    if (end == 0 || end != path_->corridor.getLastPoly()) return false;
    if (!path_->corridor.moveTargetPosition(raw(end_pos), query, &path_->filter)) return false;
    ++corridor_serial_;
    planned_destination_ = target;
    return true;
}

bool NavMeshAgent::path_still_valid(NavigationWorld& world) {
    world.flush_obstacles();
    if (planned_version_ == world.version()) return true;
    // A rebuilt tile renumbers its polygons: a path through one no longer holds, any other path does.
    dtNavMeshQuery* query = world.tiles().query();
    if (!query || !path_->corridor.isValid(path_->corridor.getPathCount(), query, &path_->filter))
        return false;
    planned_version_ = world.version();
    return true;
}

bool NavMeshAgent::warp(Vec3 point) {
    NavigationWorld* world = NavigationWorld::of(*this);
    if (!world || !is_active_and_enabled() || !path_) return false;
    world->flush_obstacles();
    dtNavMeshQuery* query = world->tiles().query();
    if (!query) return false;
    path_->filter.setIncludeFlags(include_flags(area_mask));
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    query->findNearestPoly(raw(point), raw(world->settings().attach_search_extents), &path_->filter, &ref,
                           &nearest.x);
    if (ref == 0) return false;
    has_destination_ = false;
    planned_ = false;
    path_->corner_count = 0;
    path_->corridor.reset(ref, raw(nearest));
    ++corridor_serial_;
    attached_ = true;
    position_ = nearest;
    velocity_ = desired_ = Vec3(0.0f);
    remaining_ = 0.0f;
    if (update_position) transform().set_position(position_);
    written_position_ = transform().position();
    if (RigidBody* body = body_looked_up_ ? body_.get() : get_component<RigidBody>())
        body->set_velocity(Vec3(0.0f));
    return true;
}

void NavMeshAgent::reset_path() {
    has_destination_ = false;
    planned_ = false;
    remaining_ = 0.0f;
    desired_ = Vec3(0.0f);
    if (path_) {
        path_->corner_count = 0;
        if (attached_) path_->corridor.reset(path_->corridor.getFirstPoly(), raw(position_));
        ++corridor_serial_;
    }
}

bool NavMeshAgent::plan(NavigationWorld& world) {
    planned_ = false;
    path_->corner_count = 0;
    desired_ = Vec3(0.0f);
    remaining_ = k_infinity;
    world.flush_obstacles();
    dtNavMeshQuery* query = world.tiles().query();
    if (!query || !attached_) return false;
    dtQueryFilter& filter = path_->filter;
    filter.setIncludeFlags(include_flags(area_mask));
    const float* extents = raw(world.settings().attach_search_extents);

    // A fresh start polygon every time: an obstacle change renumbers the polygons of its tiles, and one
    // switched on over the agent leaves it standing next to the cut, where it is put.
    dtPolyRef start = 0;
    Vec3 start_pos(0.0f);
    query->findNearestPoly(raw(position_), extents, &filter, &start, &start_pos.x);
    if (start == 0) return false;
    position_ = start_pos;
    path_->corridor.reset(start, raw(start_pos));
    ++corridor_serial_;

    dtPolyRef end = 0;
    Vec3 end_pos(0.0f);
    query->findNearestPoly(raw(destination_), extents, &filter, &end, &end_pos.x);
    if (end == 0) return false;

    int count = 0;
    const dtStatus status =
        query->findPath(start, end, raw(start_pos), raw(end_pos), &filter, path_->polys.data(), &count,
                        static_cast<int>(path_->polys.size()));
    if (dtStatusFailed(status) || count == 0) return false;
    Vec3 target = end_pos;
    if (path_->polys[count - 1] != end)
        query->closestPointOnPoly(path_->polys[count - 1], raw(end_pos), &target.x, nullptr);
    path_->corridor.setCorridor(raw(target), path_->polys.data(), count);
    ++corridor_serial_;
    planned_ = true;
    planned_version_ = world.version();
    planned_destination_ = destination_;
    world.count_plan();
    refresh(world);
    return true;
}

void NavMeshAgent::refresh(NavigationWorld& world) {
    desired_ = Vec3(0.0f);
    if (!planned_) {
        remaining_ = has_destination_ ? k_infinity : 0.0f;
        return;
    }
    detail::AgentPath& p = *path_;
    // The corners depend only on the corridor and the position: a tick that changed neither reuses them.
    if (corners_serial_ != corridor_serial_ || corners_position_ != position_ || p.corner_count == 0) {
        p.corner_count = p.corridor.findCorners(p.corners, p.corner_flags, p.corner_polys,
                                                detail::k_corner_count, world.tiles().query(), &p.filter);
        corners_serial_ = corridor_serial_;
        corners_position_ = position_;
    }
    float remaining = 0.0f;
    Vec3 from = position_;
    for (int i = 0; i < p.corner_count; ++i) {
        const Vec3 c = vec(&p.corners[3 * i]);
        remaining += distance(from, c);
        from = c;
    }
    if (p.corner_count > 0 && (p.corner_flags[p.corner_count - 1] & DT_STRAIGHTPATH_END) == 0)
        remaining += distance(from, vec(p.corridor.getTarget()));
    remaining_ = remaining;

    if (p.corner_count == 0 || is_stopped || speed <= 0.0f || remaining_ <= stopping_distance) return;
    const Vec3 to_corner = vec(p.corners) - position_;
    const float length_to_corner = length(to_corner);
    if (length_to_corner < 1e-5f) return;
    float wanted = speed;
    if (auto_braking && acceleration > 0.0f)
        wanted = std::min(wanted, std::sqrt(2.0f * acceleration * (remaining_ - stopping_distance)));
    desired_ = to_corner * (wanted / length_to_corner);
}

void NavMeshAgent::follow_transform(NavigationWorld& world) {
    const Vec3 now = transform().position();
    // A walked body's own height changes (standing, landing) are not moves across the mesh.
    const bool walked = walked_body() != nullptr;
    const Vec3 moved = walked ? flat(now - written_position_) : now - written_position_;
    const Vec3 off_agent = walked ? flat(now - position_) : now - position_;
    if (update_position && dot(moved, moved) < 1e-8f) return;
    if (!update_position && dot(off_agent, off_agent) < 1e-8f) return;
    // Someone else moved the object (a push, a teleport, or the owner itself when the agent does not
    // write the position): follow it along the mesh, or attach again after a jump.
    if (dot(off_agent, off_agent) > k_teleport_distance * k_teleport_distance) {
        attach(world);
        return;
    }
    path_->corridor.movePosition(raw(now), world.tiles().query(), &path_->filter);
    ++corridor_serial_;
    position_ = vec(path_->corridor.getPos());
    written_position_ = now;
}

void NavMeshAgent::prepare(NavigationWorld& world) {
    steered_ = Vec3(0.0f);
    if (!path_) return;
    if (!attached_ && !attach(world)) return;
    follow_transform(world);
    if (!attached_) return;
    if (has_destination_ && (!planned_ || !path_still_valid(world))) {
        plan(world);
    } else {
        refresh(world);
    }
    steered_ = desired_;
}

void NavMeshAgent::avoid(NavigationWorld& world) {
    if (!attached_ || !obstacle_avoidance || !update_position || dot(desired_, desired_) < 1e-8f) return;
    const float range = std::max(radius, 0.05f) * k_neighbour_range_radii;
    std::array<const NavMeshAgent*, detail::AgentAvoidance::k_max_neighbours> near{};
    detail::AgentAvoidance& avoidance = world.avoidance();
    const int count = avoidance.neighbours(*this, range, near);
    // Alone, the path itself keeps off the walls: nothing to steer round.
    if (count == 0) return;
    dtNavMeshQuery* query = world.tiles().query();
    detail::AgentPath& p = *path_;
    if (dtVdist2DSqr(raw(position_), p.walls.getCenter()) > (range * 0.25f) * (range * 0.25f) ||
        !p.walls.isValid(query, &p.filter))
        p.walls.update(p.corridor.getFirstPoly(), raw(position_), range, query, &p.filter);

    dtObstacleAvoidanceQuery& sampler = avoidance.query();
    sampler.reset();
    for (int i = 0; i < count; ++i) {
        const NavMeshAgent& other = *near[static_cast<std::size_t>(i)];
        sampler.addCircle(raw(other.position_), other.radius, raw(other.velocity_), raw(other.desired_));
    }
    for (int i = 0; i < p.walls.getSegmentCount(); ++i) {
        const float* segment = p.walls.getSegment(i);
        // Only walls the agent faces from the walkable side.
        if (dtTriArea2D(raw(position_), segment, segment + 3) < 0.0f) continue;
        sampler.addSegment(segment, segment + 3);
    }
    // Never faster than the path wants: the sampler may slow or turn the agent, so braking before the
    // stopping distance still holds.
    Vec3 chosen(0.0f);
    sampler.sampleVelocityAdaptive(raw(position_), radius, length(desired_), raw(velocity_), raw(desired_),
                                   &chosen.x, &avoidance.params());
    steered_ = Vec3(chosen.x, desired_.y, chosen.z);
}

void NavMeshAgent::advance(NavigationWorld& world, float dt) {
    if (!path_ || !attached_ || dt <= 0.0f) return;

    if (!update_position) {
        velocity_ = desired_;
    } else {
        const Vec3 before = position_;
        if (acceleration > 0.0f) {
            velocity_ = move_towards(velocity_, steered_, acceleration * dt);
        } else {
            velocity_ = steered_;
        }
        velocity_ = clamp_length(velocity_, std::max(0.0f, speed));
        Vec3 step = velocity_ * dt;
        // Never walk past the stopping point, nor round the next corner blind.
        if (planned_) {
            float room = std::max(0.0f, remaining_ - stopping_distance);
            if (path_->corner_count > 0) room = std::min(room, distance(position_, vec(path_->corners)));
            step = clamp_length(step, room);
        }
        if (dot(step, step) > 0.0f) {
            const Vec3 target = position_ + step;
            path_->corridor.movePosition(raw(target), world.tiles().query(), &path_->filter);
            ++corridor_serial_;
            position_ = vec(path_->corridor.getPos());
        }
        velocity_ = (position_ - before) / dt;
        write_position();
        if (planned_) refresh(world);
    }

    const Vec3 flat(velocity_.x, 0.0f, velocity_.z);
    if (update_rotation && dot(flat, flat) > 1e-4f) {
        const Quat facing = look_rotation(flat);
        transform().set_rotation(rotate_towards(transform().rotation(), facing, angular_speed * dt));
    }
}

}  // namespace platform
