#pragma once
// Joints between two bodies for ragdolls. A joint sits on the object of one bone body and links it to
// `connected_body` (a parent bone). Anchor and axes are in the joint object's local space. The joint's
// frame on each body is taken once, from the poses the bodies have when the joint is first built (the
// rest pose of a fresh skeleton), and kept: a joint remade after a body left the simulation and came
// back (a ragdoll started again, a pooled character switched off and on while folded) keeps its
// neutral pose and limits. `refresh` takes the frames again. Joined bodies do not collide.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"

namespace platform {

class PhysicsWorld;
class RigidBody;

namespace detail {
struct WorldImpl;
}

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> connected_body;
    Vec3 anchor{0.0f};                  // pivot, local to this object
    Vec3 axis{1.0f, 0.0f, 0.0f};        // twist axis (cone-twist) or hinge axis, local
    Vec3 swing_axis{0.0f, 1.0f, 0.0f};  // second axis of the joint frame, local

    // Rebuilds the joint after its data changed, taking its frames from the bodies' current poses.
    void refresh();
    // Whether the joint's frames have been taken (at its first build).
    bool has_frames() const { return has_frames_; }

    void on_enable() override;
    void on_disable() override;

    static void declare(auto& t) {
        t.field("connected_body", &Joint::connected_body);
        t.field("anchor", &Joint::anchor);
        t.field("axis", &Joint::axis);
        t.field("swing_axis", &Joint::swing_axis);
    }

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    void* constraint_ = nullptr;  // owned by the world while the joint is made
    // Kept out of the world while its bodies are out of the simulation (an animated skeleton, a
    // pooled character), so a ragdoll that starts again reuses it instead of allocating a new one.
    // Reused only between the same two bodies, with frames and limits set afresh.
    void* parked_constraint_ = nullptr;
    RigidBody* own_body_ = nullptr;  // the body on this object, while switched on
    // The joint frame relative to each body's simulation pose (its centre of mass), from the first build.
    bool has_frames_ = false;
    Vec3 frame_position_a_{0.0f};
    Quat frame_rotation_a_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 frame_position_b_{0.0f};
    Quat frame_rotation_b_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Swing limited to a cone around `axis`, twist about it (shoulders, hips, neck). Degrees.
class ConeTwistJoint final : public Joint {
    BOROUGH_COMPONENT(ConeTwistJoint)
public:
    float swing1_limit = 45.0f;  // about axis x swing_axis
    float swing2_limit = 45.0f;  // about swing_axis
    float twist_limit = 30.0f;   // +- about axis
    // Where the middle of the swing1 range lies, turned from the first build's pose about axis x
    // swing_axis (an arm swings further forwards than backwards). Less than swing1_limit.
    float swing1_centre = 0.0f;

    static void declare(auto& t) {
        Joint::declare(t);
        t.field("swing1_limit", &ConeTwistJoint::swing1_limit);
        t.field("swing2_limit", &ConeTwistJoint::swing2_limit);
        t.field("twist_limit", &ConeTwistJoint::twist_limit);
        t.field("swing1_centre", &ConeTwistJoint::swing1_centre);
    }
};

// Rotation about `axis` only (knees, elbows). The angle is this body's turn against `connected_body`,
// right-handed about `axis`, 0 in the pose of the first build. Degrees; no limit when min >= max.
class HingeJoint final : public Joint {
    BOROUGH_COMPONENT(HingeJoint)
public:
    float min_angle = -90.0f;
    float max_angle = 0.0f;

    static void declare(auto& t) {
        Joint::declare(t);
        t.field("min_angle", &HingeJoint::min_angle);
        t.field("max_angle", &HingeJoint::max_angle);
    }
};

}  // namespace platform
