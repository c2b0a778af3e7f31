#pragma once
// Colliders give an object a collision shape. A collider belongs to the nearest rigid body on its
// object or an ancestor (several colliders under one body form that body's compound shape; a
// descendant with its own body is separate); without one it is static geometry. Disabled colliders and
// colliders of inactive objects take part in nothing: no queries, no contacts, no triggers.
//
// Shape sizes are local and scaled by the object's lossy scale when the shape is built: on enabling,
// on a setter, or when the collider changes body. A child collider's offset from its body is read at
// the same moments.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/geometry.h"
#include "platform/math/types.h"

namespace platform {

class PhysicsWorld;
class RigidBody;

namespace detail {
struct ColliderRuntime;
struct WorldImpl;
}  // namespace detail

// A plain description of a collider's shape, turned into a physics shape by the world.
struct ShapeDesc {
    enum class Kind { sphere, capsule, box, mesh };
    Kind kind = Kind::sphere;
    Vec3 center{0.0f};  // local offset of the shape from the object
    float radius = 0.5f;
    float height = 2.0f;                          // capsule: total length including both caps
    int direction = 1;                            // capsule axis: 0 = X, 1 = Y, 2 = Z
    Vec3 size{1.0f};                              // box: full size per axis
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;    // mesh: three per triangle
};

// How the friction (or bounciness) of two touching colliders combine. The pair uses the later rule in
// this order of the two colliders' rules, so one ice patch (minimum) makes every tyre slip on it.
enum class PhysicsCombine { average = 0, minimum = 1, multiply = 2, maximum = 3 };

// The value two surfaces give a contact under the rules above.
float combine_material(float a, PhysicsCombine rule_a, float b, PhysicsCombine rule_b);

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool trigger);

    // The body this collider moves with, or null for static geometry (and when no physics world runs).
    RigidBody* attached_rigid_body() const;
    // World axis-aligned bounds; an empty box at the object's position when not in a physics world.
    Bounds bounds() const;
    // Creation sequence number: the stable order of overlap results.
    std::uint64_t collider_id() const { return id_; }

    virtual ShapeDesc shape_desc() const = 0;

    // The surface. Friction 0 slides freely (the car's wheel spheres, gripped by script); the default is
    // what every contact had before surfaces could be set, so characters walk as they always did.
    // Bounciness 0 stops dead and 1 bounces back at the speed it came. Read when a contact starts.
    float friction = 0.25f;
    float bounciness = 0.0f;
    PhysicsCombine friction_combine = PhysicsCombine::average;
    PhysicsCombine bounce_combine = PhysicsCombine::average;

    void on_enable() override;
    void on_disable() override;

    static void declare(auto& t) {
        t.field("is_trigger", &Collider::is_trigger_);
        t.field("friction", &Collider::friction);
        t.field("bounciness", &Collider::bounciness);
        t.field("friction_combine", &Collider::friction_combine);
        t.field("bounce_combine", &Collider::bounce_combine);
    }

protected:
    // Subclasses call this after a shape parameter changed, so the physics shape is rebuilt at once.
    void shape_changed();

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;

    bool is_trigger_ = false;
    std::uint64_t id_ = 0;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<detail::ColliderRuntime> runtime_;
};

}  // namespace platform
