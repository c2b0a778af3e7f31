#pragma once
// The physics world: one per engine, added to it on construction. It owns the simulation of every
// enabled collider and body, runs one simulation step per engine physics step (never its own
// sub-steps), writes body poses back, and then reports triggers and collisions.
//
// Queries see colliders as of the last step, plus every collider and body enabled, disabled or
// changed since (those apply at once). Layer changes apply at once to queries and contacts.
// Queries allocate nothing once warm: results go to caller buffers, scratch lists are reused.

#include <memory>
#include <optional>
#include <span>

#include "platform/core/engine_system.h"
#include "platform/core/layers.h"
#include "platform/math/types.h"
#include "platform/physics/cast_query.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/raycast_hit.h"

namespace platform {

class Collider;
class Engine;
class Joint;
class RigidBody;

namespace detail {
struct WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    void set_gravity(Vec3 gravity);
    void set_queries_hit_triggers(bool hit) { settings_.queries_hit_triggers = hit; }
    void set_not_queried_by_default(LayerMask layers) { settings_.not_queried_by_default = layers; }
    // Re-filters existing contacts at once.
    void set_layer_collision(int layer_a, int layer_b, bool collide);
    LayerMask default_query_mask() const { return settings_.default_query_mask(); }

    // --- queries (no mask: the default query mask). Direction need not be unit; a zero direction hits
    // nothing. max_distance may be infinite. Rays and casts skip colliders that contain their origin
    // (for casts: that the sphere overlaps at its start); overlaps report them.
    bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
                 std::optional<LayerMask> mask = std::nullopt,
                 QueryTriggers triggers = QueryTriggers::use_global);
    // Every collider on the ray, one hit each (its nearest), unsorted; returns the number written.
    int raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::span<RaycastHit> hits,
                    std::optional<LayerMask> mask = std::nullopt,
                    QueryTriggers triggers = QueryTriggers::use_global);
    bool sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance, RaycastHit& hit,
                     std::optional<LayerMask> mask = std::nullopt,
                     QueryTriggers triggers = QueryTriggers::use_global);
    int sphere_cast_all(Vec3 origin, float radius, Vec3 direction, float max_distance,
                        std::span<RaycastHit> hits, std::optional<LayerMask> mask = std::nullopt,
                        QueryTriggers triggers = QueryTriggers::use_global);
    // Nearest-hit rays and sphere casts asked together, each answered as `raycast` or `sphere_cast`
    // would: the broadphase is walked once for the box round all of them, and each query tests only
    // what that walk found inside its own box (a character's ground probe and headroom cast, every step).
    // With a memo, the resting part of the broadphase is walked only when the memo no longer covers the
    // casts; the answers stay the same.
    void cast_together(std::span<CastQuery> queries, CastMemo* memo = nullptr);
    // Colliders touching the sphere, in creation order (stable between runs); returns the number written.
    int overlap_sphere(Vec3 centre, float radius, std::span<Collider*> out,
                       std::optional<LayerMask> mask = std::nullopt,
                       QueryTriggers triggers = QueryTriggers::use_global);

    // --- inspection
    int body_count() const;
    int collider_count() const;
    // Bodies taking part in the simulation now (kinematic bodies without colliders are left out).
    int simulated_body_count();
    // Number of simulation steps taken; each engine physics step makes exactly one.
    long long step_count() const { return step_count_; }
    // Wall time spent in the steps so far: the whole step and Bullet's own simulation inside it, so a
    // benchmark can tell this layer's share from the simulation's.
    struct StepTiming {
        double step_seconds = 0.0;
        double simulation_seconds = 0.0;
    };
    const StepTiming& step_timing() const { return step_timing_; }

    // --- engine hooks
    void fixed_step(float step_seconds) override;
    void object_layer_changed(GameObject& object) override;
    void scene_unloading(Scene& scene) override;
    void scene_loaded(Scene& scene) override;

    // Makes the simulation record of every body and collider in the scene that has none yet: those
    // switched off at the start (a wreck's debris, a ragdoll's bones, placed police cars) would make
    // theirs at their first switch-on, in the middle of play. Made after the scene's objects, so each
    // character's own objects stay close together in memory.
    void make_missing_records(const Scene& scene);

    // --- used by colliders, bodies and joints (not by game code)
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    void rebuild_collider(Collider& collider);
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    void body_settings_changed(RigidBody& body);
    // A force or torque was added to the body since the last step.
    void body_pushed(RigidBody& body);
    void add_joint(Joint& joint);
    void remove_joint(Joint& joint);
    // Frees the constraint a joint keeps for its next switch-on (at the joint's destruction).
    static void release_parked_constraint(Joint& joint);
    // The world of the engine the component's scene belongs to, or null.
    static PhysicsWorld* of(const class Component& component);

private:
    friend struct detail::WorldImpl;
    Engine& engine_;
    PhysicsSettings settings_;
    long long step_count_ = 0;
    StepTiming step_timing_;
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace platform
