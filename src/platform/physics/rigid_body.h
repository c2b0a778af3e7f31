#pragma once
// A body simulated by the physics world. Its colliders are those on its object and descendants that
// have no nearer body of their own.
//
// Forces: every add_force / add_torque / add_explosion_force call accumulates until the next physics
// step, which applies the sum once and clears it. A frame with no step carries the sum to the next
// frame's first step; a frame with two steps applies it in the first only. Velocity setters act at once.
//
// Pose: after each step the body's pose is written to its transform (through the parent for a child).
// Writing the transform of a dynamic body teleports it at the next step, keeping its velocity. A
// kinematic body follows its transform (also when only a parent moved) and pushes dynamic bodies with
// the velocity of that motion over the step; a pose change faster than 60 m/s or 60 rad/s is a
// teleport and carries no velocity. Switched to dynamic, a body starts with its kinematic motion of
// the last step. A kinematic body without colliders takes no part in the simulation at all (the bone
// bodies of an animated character) until it gets a collider or turns dynamic.

#include <memory>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace platform {

class PhysicsWorld;

namespace detail {
struct BodyRuntime;
struct WorldImpl;
}  // namespace detail

enum class ForceMode {
    force,            // N: dv = F * step / m
    acceleration,     // m/s^2: dv = a * step, mass ignored
    impulse,          // N s: dv = J / m
    velocity_change,  // m/s: dv = v, mass ignored
};

class RigidBody final : public Component {
    BOROUGH_COMPONENT(RigidBody)
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void set_mass(float kilograms);  // clamped to >= 1e-7
    // Linear drag per second: without other forces v shrinks by the factor exp(-drag * t).
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool use);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool kinematic);
    // Per world axis: a frozen axis gets no angular response.
    void set_freeze_rotation(bool x, bool y, bool z);
    void set_freeze_rotation(bool all) { set_freeze_rotation(all, all, all); }
    bool freeze_rotation_x() const { return freeze_x_; }
    bool freeze_rotation_y() const { return freeze_y_; }
    bool freeze_rotation_z() const { return freeze_z_; }
    // Local to the body's object; the default is the object's origin.
    Vec3 center_of_mass() const { return center_of_mass_; }
    void set_center_of_mass(Vec3 local);
    Vec3 world_center_of_mass() const;

    Vec3 velocity() const;  // m/s, world
    void set_velocity(Vec3 velocity);
    Vec3 angular_velocity() const;  // rad/s, world
    void set_angular_velocity(Vec3 velocity);

    void add_force(Vec3 force, ForceMode mode = ForceMode::force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
    // Pushes the body away from `centre`: along centre -> centre of mass, magnitude force * (1 - d / r),
    // nothing at or beyond `radius` (and nothing for radius <= 0).
    void add_explosion_force(float force, Vec3 centre, float radius, ForceMode mode = ForceMode::force);

    // Whether a solid collider switched on is part of the body: without one nothing holds it up.
    bool has_solid_collider() const;

    // Set by a navigation agent that walks this body's object across the mesh: the agent alone moves it
    // horizontally and the body keeps only its vertical motion (gravity, landing, standing). Horizontal
    // velocity is cleared before every step and contacts push it only up or down.
    bool is_vertical_motion_only() const { return vertical_only_; }
    void set_vertical_motion_only(bool vertical_only);

    // The next pose written to the transform is a jump, not motion: the body arrives there without
    // the velocity the move would read as (a step of 0.8 m in one frame would strike like 40 m/s).
    // Its own simulated velocity is kept. Once, for the next step.
    void mark_next_move_as_jump() { jump_pending_ = true; }

    bool is_sleeping() const;
    void sleep();
    void wake_up();

    void on_enable() override;
    void on_disable() override;

    static void declare(auto& t) {
        t.field("mass", &RigidBody::mass_);
        t.field("drag", &RigidBody::drag_);
        t.field("angular_drag", &RigidBody::angular_drag_);
        t.field("use_gravity", &RigidBody::use_gravity_);
        t.field("is_kinematic", &RigidBody::is_kinematic_);
        t.field("freeze_rotation_x", &RigidBody::freeze_x_);
        t.field("freeze_rotation_y", &RigidBody::freeze_y_);
        t.field("freeze_rotation_z", &RigidBody::freeze_z_);
        t.field("center_of_mass", &RigidBody::center_of_mass_);
    }

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    void settings_changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    bool freeze_x_ = false;
    bool freeze_y_ = false;
    bool freeze_z_ = false;
    Vec3 center_of_mass_{0.0f};
    bool vertical_only_ = false;  // runtime: owned by an agent, never copied
    bool jump_pending_ = false;   // runtime: the next transform write is a jump
    // Runtime: the solid colliders on the body now, kept here so the agents asking every frame read
    // nothing beyond the body.
    int solid_colliders_ = 0;

    // Accumulated until the next step (runtime only).
    Vec3 pending_force_{0.0f};
    Vec3 pending_acceleration_{0.0f};
    Vec3 pending_delta_v_{0.0f};
    Vec3 pending_torque_{0.0f};
    Vec3 pending_angular_acceleration_{0.0f};
    Vec3 pending_angular_impulse_{0.0f};
    Vec3 pending_delta_w_{0.0f};

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<detail::BodyRuntime> runtime_;
};

}  // namespace platform
