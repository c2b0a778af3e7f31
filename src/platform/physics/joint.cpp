/*
 * Ties a joint's stay in the physics world to its component: switching on adds it, switching off
 * or destruction removes it.
 */
#include "platform/physics/joint.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

Joint::Joint() = default;

Joint::~Joint() {
    if (world_) world_->remove_joint(*this);
    PhysicsWorld::release_parked_constraint(*this);
}

void Joint::on_enable() {
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add_joint(*this);
}

void Joint::on_disable() {
    if (world_) world_->remove_joint(*this);
}

// Clearing the flag before the world check lets a switched-off joint take new frames at its next
// build.
void Joint::refresh() {
    has_frames_ = false;
    PhysicsWorld* world = world_;
    if (!world) return;
    world->remove_joint(*this);
    world->add_joint(*this);
}

}  // namespace platform
