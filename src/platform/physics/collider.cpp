/*
 * Holds the colliders' shape parameters and keeps the physics world in step with them. Enabling
 * hands a collider to the world; disabling or destroying it takes it out. Most setters bring the
 * value into range, return if it is unchanged, then store it and call shape_changed, which
 * rebuilds only while the collider is in a world. Outside one the value is just kept for the next
 * shape_desc.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <atomic>

#include "platform/core/game_object.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"

namespace platform {
namespace {
std::atomic<std::uint64_t> next_collider_id{1};
}

// Relaxed order is enough: the counter only has to give unique, rising numbers and guards no other
// data.
Collider::Collider() : id_(next_collider_id.fetch_add(1, std::memory_order_relaxed)) {}

// Covers a collider still in a world when it dies. The derived part is already destroyed here, so
// the removal can't rely on shape_desc.
Collider::~Collider() {
    if (world_) world_->remove_collider(*this);
}

void Collider::set_is_trigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    shape_changed();
}

RigidBody* Collider::attached_rigid_body() const {
    return runtime_ ? runtime_->body : nullptr;
}

Bounds Collider::bounds() const {
    if (!world_ || !runtime_ || !runtime_->shape)
        return Bounds{game_object().transform().position(), Vec3(0.0f)};
    return detail::WorldImpl::bounds_of(*this);
}

void Collider::on_enable() {
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add_collider(*this);
}

void Collider::on_disable() {
    if (world_) world_->remove_collider(*this);
}

void Collider::shape_changed() {
    if (world_) world_->rebuild_collider(*this);
}

// ------------------------------------------------------------------------------------ primitives

void SphereCollider::set_radius(float radius) {
    // This form turns NaN into 0 as well as negatives. A stored NaN would never equal itself and
    // would force a rebuild on each call.
    const float value = radius > 0.0f ? radius : 0.0f;
    if (value == radius_) return;  // an equal value keeps the built shape (crouch sets it every step)
    radius_ = value;
    shape_changed();
}

void SphereCollider::set_center(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shape_changed();
}

ShapeDesc SphereCollider::shape_desc() const {
    ShapeDesc shape;
    shape.kind = ShapeDesc::Kind::sphere;
    shape.center = center_;
    shape.radius = radius_;
    return shape;
}

void CapsuleCollider::set_radius(float radius) {
    const float value = radius > 0.0f ? radius : 0.0f;
    if (value == radius_) return;  // an equal value keeps the built shape (crouch sets it every step)
    radius_ = value;
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    // Not raised to twice the radius: a height below that leaves no straight part, and the capsule
    // acts as a sphere.
    const float value = height > 0.0f ? height : 0.0f;
    if (value == height_) return;
    height_ = value;
    shape_changed();
}

void CapsuleCollider::set_center(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shape_changed();
}

void CapsuleCollider::set_direction(int axis) {
    // An axis outside 0 to 2 is ignored and the old one stays.
    if (axis < 0 || axis > 2 || axis == direction_) return;
    direction_ = axis;
    shape_changed();
}

// A one-sided test: true means a sure overlap, while false only means it could not be shown, so a
// caller still needs the full test then.
bool CapsuleCollider::surely_touches_sphere(Vec3 centre, float radius) const {
    constexpr float k_unit_tolerance = 1e-4f;
    constexpr float k_inside = 1e-3f;  // m, far beyond the float error of the two reckonings
    if (direction_ < 0 || direction_ > 2) return false;
    const Transform& t = game_object().transform();
    // Radius and height are compared with world lengths without scaling, which holds only at scale
    // 1. A mirrored axis of -1 is off by 2 and is refused.
    const Vec3 off_unit = glm::abs(t.lossy_scale() - Vec3(1.0f));
    if (off_unit.x > k_unit_tolerance || off_unit.y > k_unit_tolerance || off_unit.z > k_unit_tolerance)
        return false;
    Vec3 local = t.inverse_transform_point(centre) - center_;
    // The segment between the caps' centres, as the physics shape is built.
    const float half = std::max(height_ * 0.5f - radius_, 0.0f);
    // Leaves the offset from the nearest point of the segment. With height 2, radius 0.5 and axis
    // Y, half is 0.5, so (0.3, 0.9, 0) becomes (0.3, 0.4, 0), 0.5 long; a sphere of radius 0.1
    // reaches 0.599 and touches.
    local[direction_] -= std::clamp(local[direction_], -half, half);
    const float reach = std::max(radius_, 0.0f) + radius - k_inside;
    // The sign is checked first because squaring a negative reach would make it look positive.
    return reach > 0.0f && glm::dot(local, local) <= reach * reach;
}

ShapeDesc CapsuleCollider::shape_desc() const {
    ShapeDesc shape;
    shape.kind = ShapeDesc::Kind::capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.direction = direction_;
    return shape;
}

void BoxCollider::set_size(Vec3 size) {
    const Vec3 value = glm::max(size, Vec3(0.0f));
    if (value == size_) return;
    size_ = value;
    shape_changed();
}

void BoxCollider::set_center(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shape_changed();
}

ShapeDesc BoxCollider::shape_desc() const {
    ShapeDesc shape;
    shape.kind = ShapeDesc::Kind::box;
    shape.center = center_;
    shape.size = size_;
    return shape;
}

// Has no equality check, so each call rebuilds the shape, even with the same data.
void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shape_changed();
}

// Hands out pointers to the collider's own arrays, not copies: they are good only while it lives,
// and set_mesh changes what they point to.
ShapeDesc MeshCollider::shape_desc() const {
    ShapeDesc shape;
    shape.kind = ShapeDesc::Kind::mesh;
    shape.vertices = &vertices_;
    shape.indices = &indices_;
    return shape;
}

}  // namespace platform
