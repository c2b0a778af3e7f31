#pragma once
// A character that walks the navigation mesh. While enabled on an active object it stands on the mesh
// (attached at the nearest mesh point to its transform when switched on, so a pooled character moved
// while inactive starts where it was put) and, with a destination, moves and turns its transform along
// the path in scaled time, clamped to the mesh. Disabling stops it and takes it off the mesh.
//
// `set_destination` plans at once: `remaining_distance`, `desired_velocity` and `has_path` are valid
// in the same tick. Planning is bounded by the world's search caps; a destination that cannot be
// reached gives the path to the nearest reachable point.
//
// Remaining distance: 0 without a destination; +inf while a destination is set but no path could be
// planned (off the mesh, no mesh yet); else the length along the path from the agent to its end.
//
// Paths are kept: setting the destination again to where it already is (or to another point on the
// path's last polygon) moves the path's end without a new search, and a mesh change (an obstacle)
// replans only the agents whose path crosses a rebuilt tile.
//
// Agent and body: on an object with a dynamic rigid body, the agent alone moves the character across
// the mesh (the body keeps only its vertical motion: gravity, landing, standing on the ground) and the
// body's height is kept. A body that sinks more than a metre under the mesh is put back on it.
// Without a body, or with a kinematic one, the agent writes the whole position.
//
// Avoidance: an agent with `obstacle_avoidance` steps round the other agents near it (each frame all
// agents choose a velocity from where the others are and where they head, then all move). Every agent on
// the mesh is avoided by the others, whether or not it avoids itself; one without a destination stands.

#include <limits>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh_input.h"

namespace platform {

class NavigationWorld;
class RigidBody;

namespace detail {
struct AgentPath;
struct AgentPathDeleter {
    void operator()(AgentPath* path) const;
};
}  // namespace detail

class NavMeshAgent final : public Behaviour {
    BOROUGH_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;              // m/s, the top speed; 0 halts the agent at once
    float angular_speed = 120.0f;    // degrees/s, turning towards the direction of travel
    float acceleration = 8.0f;       // m/s^2, towards the desired velocity and braking before the end
    float stopping_distance = 0.0f;  // metres along the path: within it the agent wants to stand still
    float radius = 0.5f;             // metres; the mesh itself is cut for the world's agent radius
    float height = 2.0f;             // metres
    NavAreaMask area_mask = k_all_nav_areas;
    bool update_position = true;     // the agent writes its position to the transform
    bool update_rotation = true;     // and turns the transform about Y towards where it walks
    bool auto_braking = true;        // slow down to arrive at the stopping distance rather than pass it
    bool is_stopped = false;         // keeps the path but stands still (braking at `acceleration`)
    bool obstacle_avoidance = true;  // steps round other agents on its way

    // Plans a path from the agent's position at once. False (with remaining distance +inf) when the
    // agent is not on a mesh or neither end is near one.
    bool set_destination(Vec3 target);
    // Drops the destination and the path; remaining distance becomes 0.
    void reset_path();
    // Puts the agent at the mesh point nearest `point` (within the world's attach box) at once, with no
    // path, no destination and no velocity (a dynamic body on the object stops too). False, with nothing
    // changed, when no mesh is near or the agent is off.
    bool warp(Vec3 point);
    bool has_destination() const { return has_destination_; }
    Vec3 destination() const { return destination_; }
    bool has_path() const;
    float remaining_distance() const { return remaining_; }
    // Towards the next path corner with magnitude up to `speed`; zero within the stopping distance,
    // while stopped, without a path or at speed 0.
    Vec3 desired_velocity() const { return desired_; }
    Vec3 velocity() const { return velocity_; }
    bool is_on_nav_mesh() const { return attached_; }
    // The agent's simulated position on the mesh (the transform's when `update_position` is set).
    Vec3 next_position() const { return position_; }
    // The path's corners from the agent's position to its end (at most a few ahead); for debugging.
    int corner_count() const;
    Vec3 corner(int index) const;

    void on_enable() override;
    void on_disable() override;

    // --- used by the navigation world (not by game code), in this order for all agents each frame:
    // settle on the mesh and find the wanted velocity; choose one that avoids the others; move.
    void prepare(NavigationWorld& world);
    void avoid(NavigationWorld& world);
    void advance(NavigationWorld& world, float dt);
    void detach();

    static void declare(auto& t) {
        t.field("speed", &NavMeshAgent::speed);
        t.field("angular_speed", &NavMeshAgent::angular_speed);
        t.field("acceleration", &NavMeshAgent::acceleration);
        t.field("stopping_distance", &NavMeshAgent::stopping_distance);
        t.field("radius", &NavMeshAgent::radius);
        t.field("height", &NavMeshAgent::height);
        t.field("area_mask", &NavMeshAgent::area_mask);
        t.field("update_position", &NavMeshAgent::update_position);
        t.field("update_rotation", &NavMeshAgent::update_rotation);
        t.field("auto_braking", &NavMeshAgent::auto_braking);
        t.field("is_stopped", &NavMeshAgent::is_stopped);
        t.field("obstacle_avoidance", &NavMeshAgent::obstacle_avoidance);
    }

private:
    bool attach(NavigationWorld& world);
    bool plan(NavigationWorld& world);
    bool keep_path_for(NavigationWorld& world, Vec3 target);
    bool path_still_valid(NavigationWorld& world);
    void refresh(NavigationWorld& world);
    void follow_transform(NavigationWorld& world);
    // The dynamic body the agent walks across the mesh, or null when the agent writes the whole position.
    RigidBody* walked_body();
    void write_position();
    void release_body();

    std::unique_ptr<detail::AgentPath, detail::AgentPathDeleter> path_;
    bool attached_ = false;
    bool has_destination_ = false;
    bool planned_ = false;
    bool warned_off_mesh_ = false;
    Vec3 destination_{0.0f};
    Vec3 position_{0.0f};
    Vec3 written_position_{0.0f};
    float standing_height_ = 0.0f;  // the walked body's height the last time a collider held it up
    bool has_standing_height_ = false;
    Vec3 velocity_{0.0f};
    Vec3 desired_{0.0f};
    Vec3 steered_{0.0f};  // the desired velocity after avoiding the others
    float remaining_ = 0.0f;
    std::uint64_t planned_version_ = 0;
    Vec3 planned_destination_{0.0f};
    std::uint32_t corridor_serial_ = 0;  // bumped on every change of the corridor
    std::uint32_t corners_serial_ = ~0u;
    Vec3 corners_position_{0.0f};
    Ref<RigidBody> body_;
    bool body_looked_up_ = false;
};

}  // namespace platform
