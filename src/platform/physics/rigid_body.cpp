/*
 * Holds a body's settings and the pushes it has been given, and passes both to the physics world
 * that simulates it. Setters store the value first and then tell the world, so a body outside a
 * world simply keeps it. Forces and torques only add to sums here, while velocity, sleep and wake
 * calls go straight to the Bullet body. Those direct calls need both a world and a runtime record,
 * and otherwise do nothing or return zero or false.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {
// Below this a body is weightless to the solver and impulses blow up.
constexpr float k_min_mass = 1e-7f;
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (world_) world_->remove_body(*this);
}

void RigidBody::on_enable() {
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add_body(*this);
}

void RigidBody::on_disable() {
    if (world_) world_->remove_body(*this);
}

void RigidBody::settings_changed() {
    if (world_) world_->body_settings_changed(*this);
}

void RigidBody::set_mass(float kilograms) {
    // Zero and negative masses become 1e-7, which also keeps the division by mass_ in add_force
    // finite.
    mass_ = std::max(kilograms, k_min_mass);
    settings_changed();
}

void RigidBody::set_drag(float drag) {
    drag_ = std::max(drag, 0.0f);
    settings_changed();
}

void RigidBody::set_angular_drag(float drag) {
    angular_drag_ = std::max(drag, 0.0f);
    settings_changed();
}

void RigidBody::set_use_gravity(bool use) {
    if (use == use_gravity_) return;
    use_gravity_ = use;
    settings_changed();
}

void RigidBody::set_is_kinematic(bool kinematic) {
    if (kinematic == is_kinematic_) return;
    is_kinematic_ = kinematic;
    settings_changed();
}

void RigidBody::set_freeze_rotation(bool x, bool y, bool z) {
    freeze_x_ = x;
    freeze_y_ = y;
    freeze_z_ = z;
    settings_changed();
}

void RigidBody::set_vertical_motion_only(bool vertical_only) {
    if (vertical_only == vertical_only_) return;
    vertical_only_ = vertical_only;
    settings_changed();
}

void RigidBody::set_center_of_mass(Vec3 local) {
    center_of_mass_ = local;
    settings_changed();
}

Vec3 RigidBody::world_center_of_mass() const {
    const Transform& t = game_object().transform();
    // Only rotation and position are applied, not scale: a local centre of (0, 1, 0) on an object
    // at (5, 0, 0) turned +90 degrees about z lies at (4, 0, 0).
    return t.position() + t.rotation() * center_of_mass_;
}

bool RigidBody::has_solid_collider() const {
    return solid_colliders_ > 0;
}

Vec3 RigidBody::velocity() const {
    if (!runtime_ || !world_) return Vec3(0.0f);
    // A kinematic body moves as its transform did over the last step, in the simulation or not.
    if (is_kinematic_) return runtime_->kinematic_velocity;
    return detail::from_bt(runtime_->body->getLinearVelocity());
}

void RigidBody::set_velocity(Vec3 velocity) {
    if (!runtime_ || !world_ || is_kinematic_) return;
    runtime_->body->setLinearVelocity(detail::to_bt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, so a non-zero one must
    // activate it; setting zero leaves a sleeper asleep.
    if (velocity != Vec3(0.0f)) runtime_->body->activate(true);
}

Vec3 RigidBody::angular_velocity() const {
    if (!runtime_ || !world_) return Vec3(0.0f);
    if (is_kinematic_) return runtime_->kinematic_angular_velocity;
    return detail::from_bt(runtime_->body->getAngularVelocity());
}

void RigidBody::set_angular_velocity(Vec3 velocity) {
    if (!runtime_ || !world_ || is_kinematic_) return;
    // Bullet does not apply the angular factor to a velocity set directly, so it is multiplied in
    // here: a factor of (0, 1, 1) turns (1, 2, 3) into (0, 2, 3).
    runtime_->body->setAngularVelocity(detail::to_bt(velocity) * runtime_->body->getAngularFactor());
    if (velocity != Vec3(0.0f)) runtime_->body->activate(true);
}

void RigidBody::add_force(Vec3 force, ForceMode mode) {
    if (world_) world_->body_pushed(*this);
    switch (mode) {
        case ForceMode::force:
            pending_force_ += force;
            break;
        case ForceMode::acceleration:
            pending_acceleration_ += force;
            break;
        case ForceMode::impulse:
            // Uses the mass at the time of the call: 10 N s on 2 kg adds 5 m/s, and a later
            // set_mass does not rescale it.
            pending_delta_v_ += force / mass_;
            break;
        case ForceMode::velocity_change:
            pending_delta_v_ += force;
            break;
    }
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
    if (world_) world_->body_pushed(*this);
    switch (mode) {
        case ForceMode::force:
            pending_torque_ += torque;
            break;
        case ForceMode::acceleration:
            pending_angular_acceleration_ += torque;
            break;
        case ForceMode::impulse:
            // Kept in a sum of its own, since the resulting spin depends on the inertia and not on
            // mass_ alone.
            pending_angular_impulse_ += torque;
            break;
        case ForceMode::velocity_change:
            pending_delta_w_ += torque;
            break;
    }
}

void RigidBody::add_explosion_force(float force, Vec3 centre, float radius, ForceMode mode) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(radius > 0.0f)) return;
    const Vec3 offset = world_center_of_mass() - centre;
    const float distance = glm::length(offset);
    if (distance >= radius) return;
    // At the very centre there is no direction away; push up, as debris would fly.
    const Vec3 direction = distance > 1e-6f ? offset / distance : Vec3(0.0f, 1.0f, 0.0f);
    // Falls off linearly: force 100 and radius 5 at distance 2 give 60, which mode then
    // interprets. The early return at the radius keeps the factor from turning negative and
    // pulling the body inwards.
    add_force(direction * (force * (1.0f - distance / radius)), mode);
}

bool RigidBody::is_sleeping() const {
    return runtime_ && world_ && !is_kinematic_ && !runtime_->body->isActive();
}

void RigidBody::sleep() {
    if (!runtime_ || !world_ || is_kinematic_) return;
    // Both velocities are cleared so that the body does not resume its old motion when woken.
    runtime_->body->setLinearVelocity(btVector3(0, 0, 0));
    runtime_->body->setAngularVelocity(btVector3(0, 0, 0));
    runtime_->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wake_up() {
    if (runtime_ && world_ && !is_kinematic_) runtime_->body->activate(true);
}

}  // namespace platform
