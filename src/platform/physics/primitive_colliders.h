#pragma once
// Sphere, capsule and box colliders. Setters rebuild the shape at once (a crouch halves the capsule,
// a car's entry sphere grows while the player drives).

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider final : public Collider {
    BOROUGH_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void set_radius(float radius);  // metres, clamped to >= 0
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);

    ShapeDesc shape_desc() const override;

    static void declare(auto& t) {
        Collider::declare(t);
        t.field("radius", &SphereCollider::radius_);
        t.field("center", &SphereCollider::center_);
    }

private:
    float radius_ = 0.5f;
    Vec3 center_{0.0f};
};

class CapsuleCollider final : public Collider {
    BOROUGH_COMPONENT(CapsuleCollider)
public:
    enum Direction { x_axis = 0, y_axis = 1, z_axis = 2 };

    float radius() const { return radius_; }
    void set_radius(float radius);  // metres, >= 0
    // Total length including both caps; below 2 * radius the capsule is a sphere.
    float height() const { return height_; }
    void set_height(float height);
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);
    int direction() const { return direction_; }
    void set_direction(int axis);  // 0, 1 or 2; others are ignored
    // Whether a sphere (radius 0: a point) at `centre` surely touches the capsule, reckoned from its
    // fields and its object's pose as they stand: a millimetre inside its reach, at unit scale only (a
    // scaled shape is built once and may differ); false when unsure.
    bool surely_touches_sphere(Vec3 centre, float radius) const;

    ShapeDesc shape_desc() const override;

    static void declare(auto& t) {
        Collider::declare(t);
        t.field("radius", &CapsuleCollider::radius_);
        t.field("height", &CapsuleCollider::height_);
        t.field("center", &CapsuleCollider::center_);
        t.field("direction", &CapsuleCollider::direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 center_{0.0f};
    int direction_ = y_axis;
};

class BoxCollider final : public Collider {
    BOROUGH_COMPONENT(BoxCollider)
public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);  // full size per axis, metres; negative components count as 0
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);

    ShapeDesc shape_desc() const override;

    static void declare(auto& t) {
        Collider::declare(t);
        t.field("size", &BoxCollider::size_);
        t.field("center", &BoxCollider::center_);
    }

private:
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
};

}  // namespace platform
