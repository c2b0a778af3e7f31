// The physics world: Bullet set-up, registration of colliders, bodies and joints, and the step.

#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/log/log_text.h"
#include "platform/physics/detail/bullet_block_recycling.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"

namespace platform {
namespace detail {
namespace {

// Compound children of one body may sit on different layers, so the layer matrix is also checked per
// child pair. Shapes of other Bullet worlds carry no collider and are let through.
bool child_pair_allowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const Collider*>(shape0->getUserPointer());
    const auto* b = static_cast<const Collider*>(shape1->getUserPointer());
    if (!a || !b) return true;
    // Asked for every pair of touching children, so the world is read off the collider and each
    // collider's layer off its shape (kept there by attach and object_layer_changed).
    const PhysicsWorld* world = WorldImpl::world_of(*a);
    return !world || world->settings().layers_collide(shape0->getUserIndex(), shape1->getUserIndex());
}

// Faster than anything in the city moves (cars top out near 40 m/s, swung limbs near 30 rad/s): a
// kinematic pose change beyond either over one step is a teleport.
constexpr float k_teleport_speed = 60.0f;          // m/s
constexpr float k_teleport_angular_speed = 60.0f;  // rad/s

int hierarchy_depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.parent(); t; t = t->parent())
        ++depth;
    return depth;
}

// Drag per second as Bullet's per-second damping factor: v * (1 - d)^t equals v * exp(-drag * t).
float damping_from_drag(float drag) {
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

btMatrix3x3 basis_from_axes(Vec3 primary, Vec3 secondary, int primary_column) {
    Vec3 x = glm::length(primary) > 1e-6f ? glm::normalize(primary) : Vec3(1, 0, 0);
    Vec3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) - x * x.y : Vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    Vec3 z = glm::cross(x, y);
    if (primary_column == 2) {  // hinge: Bullet turns about the frame's Z axis
        const Vec3 hinge = x;
        x = y;
        y = glm::cross(hinge, x);
        z = hinge;
    }
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* p0 = static_cast<const Participant*>(o0->getUserPointer());
    const auto* p1 = static_cast<const Participant*>(o1->getUserPointer());
    if (!p0 || !p1) return false;
    return impl_.pair_allowed(*p0, *p1);
}

WorldImpl::WorldImpl(PhysicsWorld& world_owner) : owner(world_owner) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<RoomyDispatcher>(config.get());
    // Kinematic triggers meeting static volumes are wanted pairs, not a mistake worth a console line.
    dispatcher->setDispatcherFlags(dispatcher->getDispatcherFlags() |
                                   btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    broadphase = std::make_unique<WatchedBroadphase>();
    solver = std::make_unique<RoomySolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Static geometry sleeps and keeps its bounds; only what moves is updated each step.
    world->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &child_pair_allowed;
    gCompoundCompoundChildShapePairCallback = &child_pair_allowed;
    gContactAddedCallback = &contact_added;
    // An overlap query's first crowd of hits mid-game (a camera probe meeting a ragdoll's bones).
    overlap_scratch.reserve(256);
    // The touching pairs of a step, one record per contact point before they merge (the two lists swap
    // every step): a crowd meeting more at once than ever before in the run grew them in play.
    pairs.reserve(k_reserved_contact_points);
    scratch_pairs.reserve(k_reserved_contact_points);
    events.reserve(k_reserved_pair_events);
}

WorldImpl::~WorldImpl() {
    for (Joint* joint : joints) {
        if (auto* c = static_cast<btTypedConstraint*>(joint->constraint_)) {
            world->removeConstraint(c);
            delete c;
        }
        delete static_cast<btTypedConstraint*>(joint->parked_constraint_);
        joint->constraint_ = nullptr;
        joint->parked_constraint_ = nullptr;
        joint->world_ = nullptr;
    }
    for (Collider* collider : colliders) {
        ColliderRuntime& rt = *collider->runtime_;
        if (rt.object) world->removeCollisionObject(rt.object.get());
        collider->runtime_.reset();
        collider->world_ = nullptr;
    }
    for (RigidBody* body : bodies) {
        BodyRuntime& rt = *body->runtime_;
        if (rt.body->getBroadphaseHandle()) world->removeRigidBody(rt.body.get());
        body->runtime_.reset();
        body->solid_colliders_ = 0;
        body->world_ = nullptr;
    }
}

// ------------------------------------------------------------------------------------- filtering

LayerMask WorldImpl::layers_of(const Participant& p) const {
    if (p.collider) return LayerMask{1} << p.collider->game_object().layer();
    return p.body ? p.body->runtime_->child_layers : 0;
}

bool WorldImpl::masks_collide(LayerMask a, LayerMask b) const {
    const auto& matrix = owner.settings().collision_matrix;
    for (int layer = 0; layer < k_layer_count && a; ++layer, a >>= 1) {
        if ((a & 1u) && (matrix[layer] & b)) return true;
    }
    return false;
}

bool WorldImpl::pair_allowed(const Participant& a, const Participant& b) const {
    if (a.body && a.body == b.body) return false;  // a body's own colliders never meet
    const bool a_trigger = a.collider && a.collider->is_trigger();
    const bool b_trigger = b.collider && b.collider->is_trigger();
    if (a_trigger || b_trigger) {
        if (!a.body && !b.body) return false;  // static volumes only notice things that move
    } else {
        const bool a_dynamic = a.body && !a.body->is_kinematic();
        const bool b_dynamic = b.body && !b.body->is_kinematic();
        if (!a_dynamic && !b_dynamic) return false;
    }
    return masks_collide(layers_of(a), layers_of(b));
}

Collider* WorldImpl::collider_of(const btCollisionObject* object, int child_index) {
    const auto* p = static_cast<const Participant*>(object->getUserPointer());
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    if (!p->body || !p->body->runtime_) return nullptr;
    const btCompoundShape& compound = *p->body->runtime_->compound;
    if (child_index < 0 || child_index >= compound.getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound.getChildShape(child_index)->getUserPointer());
}

Bounds WorldImpl::bounds_of(const Collider& collider) {
    const ColliderRuntime& rt = *collider.runtime_;
    btTransform pose;
    if (rt.object) {
        pose = rt.object->getWorldTransform();
    } else {
        const BodyRuntime& br = *rt.body->runtime_;
        pose = br.body->getWorldTransform() * br.compound->getChildTransform(rt.child_index);
    }
    btVector3 min, max;
    rt.shape->getAabb(pose, min, max);
    return Bounds::from_min_max(from_bt(min), from_bt(max));
}

bool WorldImpl::query_accepts(const Collider& collider, LayerMask mask, bool hit_triggers) const {
    if (collider.is_trigger() && !hit_triggers) return false;
    return (mask >> collider.game_object().layer()) & 1u;
}

// ---------------------------------------------------------------------------------- registration

RigidBody* WorldImpl::nearest_body(const Collider& collider, const RigidBody* excluded) const {
    for (const Transform* t = &collider.game_object().transform(); t; t = t->parent()) {
        RigidBody* body = t->game_object().get_component<RigidBody>();
        if (body && body != excluded && body->world_ == &owner && body->runtime_ &&
            body->runtime_->in_world) {
            return body;
        }
    }
    return nullptr;
}

const RigidBody* WorldImpl::nearest_body_above(const RigidBody& body) const {
    for (const Transform* t = body.game_object().transform().parent(); t; t = t->parent()) {
        const RigidBody* above = t->game_object().get_component<RigidBody>();
        if (above && above->world_ == &owner && above->runtime_ && above->runtime_->in_world) return above;
    }
    return nullptr;
}

btTransform WorldImpl::body_world_transform(const RigidBody& body) const {
    const Transform& t = body.game_object().transform();
    const Quat rotation = t.rotation();
    return to_bt(t.position() + rotation * body.center_of_mass(), rotation);
}

btTransform WorldImpl::collider_local_to_body(const Collider& collider, const RigidBody& body) const {
    const Transform& t = collider.game_object().transform();
    const btTransform world_pose(to_bt(t.rotation()), to_bt(t.transform_point(collider.shape_desc().center)));
    return body_world_transform(body).inverse() * world_pose;
}

std::unique_ptr<BodyRuntime> make_body_runtime(RigidBody& body) {
    auto runtime = std::make_unique<BodyRuntime>();
    BodyRuntime& br = *runtime;
    // No child tree: bodies have a few children, and the tree's queries allocate a stack per call.
    br.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, br.compound.get());
    br.body = std::make_unique<btRigidBody>(info);
    br.participant = Participant{nullptr, &body};
    br.body->setUserPointer(&br.participant);
    br.body->setCollisionFlags(br.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Slow bodies settle sooner than Bullet's defaults (0.8 m/s, 1 rad/s) would let them move.
    br.body->setSleepingThresholds(0.1f, 0.1f);
    // A ragdoll bone's collider first joins its body at the first fall, in the middle of play.
    br.members.reserve(k_reserved_body_members);
    return runtime;
}

void WorldImpl::attach(Collider& collider) {
    if (!collider.runtime_) collider.runtime_ = std::make_unique<ColliderRuntime>();
    ColliderRuntime& rt = *collider.runtime_;
    RigidBody* body = nearest_body(collider, nullptr);
    rt.body = body;
    if (body && !collider.is_trigger() && collider.shape_desc().kind == ShapeDesc::Kind::mesh) {
        refuse_mesh_on_body(collider, *body);
        return;
    }
    const ShapeKey key = shape_key_of(collider);
    if (rt.spare_shape && key.kind != ShapeDesc::Kind::mesh && key == rt.shape_key) {
        rt.shape = std::move(rt.spare_shape);
    } else {
        rt.spare_shape.reset();
        rt.shape = make_shape(collider, rt);
        rt.shape_key = key;
    }
    rt.shape->setUserIndex(collider.game_object().layer());
    if (body) {
        body->runtime_->members.push_back(&collider);
        broadphase->entries_changed();
    }
    if (body && !collider.is_trigger()) {
        BodyRuntime& br = *body->runtime_;
        br.compound->addChildShape(collider_local_to_body(collider, *body), rt.shape.get());
        rt.child_index = br.compound->getNumChildShapes() - 1;
        body->solid_colliders_ = br.compound->getNumChildShapes();
        mark_dirty(*body);
        return;
    }
    // Static geometry and triggers get their own collision object: triggers must not push anything,
    // which a compound child cannot express.
    rt.child_index = -1;
    rt.participant = Participant{&collider, body};
    rt.object = std::make_unique<btCollisionObject>();
    rt.object->setCollisionShape(rt.shape.get());
    rt.object->setUserPointer(&rt.participant);
    int flags = (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.is_trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rt.object->setCollisionFlags(flags);
    const Transform& t = collider.game_object().transform();
    rt.last_position = t.position();
    rt.last_rotation = t.rotation();
    rt.object->setWorldTransform(to_bt(t.transform_point(collider.shape_desc().center), rt.last_rotation));
    // Volumes riding on a body stay awake so a sleeping neighbour still meets them.
    rt.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world->addCollisionObject(rt.object.get());
    standalone.push_back(StandaloneEntry{&collider, &t, t.world_version()});
}

void WorldImpl::refuse_mesh_on_body(Collider& collider, RigidBody& body) {
    // Rays, casts and contacts name a mesh's triangle where a body's part belongs, so such a part
    // could not be told apart; a moving mesh would also pass through other meshes. Refused, loudly.
    ColliderRuntime& rt = *collider.runtime_;
    log_warning("mesh collider on " + quoted_for_log(collider.game_object().name()) +
                ": a mesh cannot move with the rigid body on " + quoted_for_log(body.game_object().name()) +
                "; use box, sphere or capsule colliders there. It takes part in nothing.");
    rt.shape.reset();
    rt.mesh.reset();
    rt.child_index = -1;
    body.runtime_->members.push_back(&collider);
    broadphase->entries_changed();
}

void WorldImpl::detach(Collider& collider) {
    if (!collider.runtime_) return;
    ColliderRuntime& rt = *collider.runtime_;
    if (rt.object) {
        world->removeCollisionObject(rt.object.get());
        rt.object.reset();
        std::erase_if(standalone, [&](const StandaloneEntry& e) { return e.collider == &collider; });
    } else if (rt.body && rt.child_index >= 0) {
        BodyRuntime& br = *rt.body->runtime_;
        btCompoundShape& compound = *br.compound;
        compound.removeChildShapeByIndex(rt.child_index);
        rt.body->solid_colliders_ = compound.getNumChildShapes();
        // The last child moved into the freed slot.
        if (rt.child_index < compound.getNumChildShapes()) {
            auto* moved = static_cast<Collider*>(compound.getChildShape(rt.child_index)->getUserPointer());
            moved->runtime_->child_index = rt.child_index;
        }
        mark_dirty(*rt.body);
    }
    if (rt.body) {
        std::erase(rt.body->runtime_->members, &collider);
        broadphase->entries_changed();
    }
    rt.body = nullptr;
    rt.child_index = -1;
    if (rt.shape_key.kind != ShapeDesc::Kind::mesh) rt.spare_shape = std::move(rt.shape);
    rt.shape.reset();
    rt.mesh.reset();
}

void WorldImpl::mark_dirty(RigidBody& body) {
    BodyRuntime& br = *body.runtime_;
    if (br.dirty) return;
    br.dirty = true;
    dirty_bodies.push_back(&body);
}

void WorldImpl::flush() {
    if (dirty_bodies.empty()) return;
    for (std::size_t i = 0; i < dirty_bodies.size(); ++i)
        refresh_body(*dirty_bodies[i]);
    dirty_bodies.clear();
    try_make_joints();
}

void WorldImpl::refresh_body(RigidBody& body) {
    BodyRuntime& br = *body.runtime_;
    br.dirty = false;
    btRigidBody& b = *br.body;
    btCompoundShape& compound = *br.compound;
    br.child_layers = 0;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const auto* c = static_cast<const Collider*>(compound.getChildShape(i)->getUserPointer());
        br.child_layers |= LayerMask{1} << c->game_object().layer();
    }
    compound.recalculateLocalAabb();
    const bool was_simulated = b.getBroadphaseHandle() != nullptr;
    if (was_simulated) world->removeRigidBody(&b);
    const bool was_kinematic = br.simulated_as_kinematic;
    br.simulated_as_kinematic = body.is_kinematic();

    if (body.is_kinematic()) {
        if (!was_kinematic) br.kinematic_velocity = br.kinematic_angular_velocity = Vec3(0.0f);
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (compound.getNumChildShapes() > 0) compound.calculateLocalInertia(body.mass(), inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(body.mass(), inertia);
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
    }
    b.updateInertiaTensor();
    b.setDamping(damping_from_drag(body.drag()), damping_from_drag(body.angular_drag()));
    b.setLinearFactor(body.is_vertical_motion_only() ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
    b.setAngularFactor(btVector3(body.freeze_rotation_x() ? 0.0f : 1.0f,
                                 body.freeze_rotation_y() ? 0.0f : 1.0f,
                                 body.freeze_rotation_z() ? 0.0f : 1.0f));
    if (body.use_gravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(to_bt(owner.settings().gravity));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    if (!body.is_kinematic() && was_kinematic) {
        // A bone let go by its animation keeps moving as it was animated; after a teleport it starts at
        // rest. One that was out of the simulation moves on as the body carrying it did (the character).
        if (was_simulated) {
            b.setLinearVelocity(to_bt(br.kinematic_velocity));
            b.setAngularVelocity(to_bt(br.kinematic_angular_velocity) * b.getAngularFactor());
        } else {
            const RigidBody* carrier = nearest_body_above(body);
            b.setLinearVelocity(to_bt(carrier ? carrier->runtime_->recent_velocity : Vec3(0.0f)));
            b.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    b.setWorldTransform(body_world_transform(body));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    const Transform& t = body.game_object().transform();
    br.last_position = t.position();
    br.last_rotation = t.rotation();
    if (left_out_of_simulation(body)) {
        // Nothing can touch a kinematic body without colliders: the bone bodies of an animated character
        // stay out of the broadphase until a ragdoll switches them on.
        unmake_joints_of(body);
        leave_simulation(body);
        return;
    }
    world->addRigidBody(&b);
    enter_simulation(body);
}

void WorldImpl::enter_simulation(RigidBody& body) {
    BodyRuntime& br = *body.runtime_;
    if (br.simulated) return;
    br.simulated = true;
    const auto at =
        std::upper_bound(simulated.begin(), simulated.end(), br.depth,
                         [](int depth, const RigidBody* b) { return depth < b->runtime_->depth; });
    simulated.insert(at, &body);
}

void WorldImpl::note_pushed(RigidBody& body) {
    BodyRuntime& br = *body.runtime_;
    if (br.pushed || br.simulated) return;
    br.pushed = true;
    pushed_outside.push_back(&body);
}

void WorldImpl::drop_forces_outside_simulation() {
    for (RigidBody* body : pushed_outside) {
        body->runtime_->pushed = false;
        if (body->runtime_->simulated) continue;  // joined since: the step applies them
        body->pending_force_ = body->pending_acceleration_ = body->pending_delta_v_ = Vec3(0.0f);
        body->pending_torque_ = body->pending_angular_acceleration_ = Vec3(0.0f);
        body->pending_angular_impulse_ = body->pending_delta_w_ = Vec3(0.0f);
    }
    pushed_outside.clear();
}

void WorldImpl::leave_simulation(RigidBody& body) {
    BodyRuntime& br = *body.runtime_;
    if (!br.simulated) return;
    br.simulated = false;
    std::erase(simulated, &body);
    note_pushed(body);  // forces given it this frame are dropped at the step, as for any body left out
}

bool WorldImpl::left_out_of_simulation(const RigidBody& body) {
    return body.is_kinematic() && body.runtime_->compound->getNumChildShapes() == 0;
}

void WorldImpl::sample_kinematic_motion(RigidBody& body, Vec3 position, Quat rotation, float step_seconds) {
    BodyRuntime& br = *body.runtime_;
    btRigidBody& b = *br.body;
    const btTransform before =
        to_bt(br.last_position + br.last_rotation * body.center_of_mass(), br.last_rotation);
    const btTransform after = to_bt(position + rotation * body.center_of_mass(), rotation);
    btVector3 linear(0, 0, 0);
    btVector3 angular(0, 0, 0);
    if (step_seconds > 0.0f) btTransformUtil::calculateVelocity(before, after, step_seconds, linear, angular);
    // A jump no step could make is a teleport: the body arrives with no velocity, pushes nothing on
    // arrival and reports no speed to collision callbacks.
    const bool teleport = linear.length() > k_teleport_speed || angular.length() > k_teleport_angular_speed;
    if (teleport) linear = angular = btVector3(0, 0, 0);
    br.kinematic_velocity = from_bt(linear);
    br.kinematic_angular_velocity = from_bt(angular);
    if (!b.isInWorld()) return;
    // The simulation derives the pushing velocity from the previous pose to this one.
    b.setWorldTransform(after);
    if (teleport) b.setInterpolationWorldTransform(after);
}

void WorldImpl::update_child_transforms(RigidBody& body) {
    btCompoundShape& compound = *body.runtime_->compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const auto* c = static_cast<const Collider*>(compound.getChildShape(i)->getUserPointer());
        compound.updateChildTransform(i, collider_local_to_body(*c, body), false);
    }
    mark_dirty(body);
}

void WorldImpl::readd(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    world->removeCollisionObject(&object);
    world->addCollisionObject(&object);
}

void WorldImpl::take_joint_frames(Joint& joint, const RigidBody& own, const RigidBody& other) const {
    const Transform& t = joint.game_object().transform();
    const bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
    const btTransform joint_world(
        btMatrix3x3(to_bt(t.rotation())) * basis_from_axes(joint.axis, joint.swing_axis, hinge ? 2 : 0),
        to_bt(t.transform_point(joint.anchor)));
    // From the transforms, not the simulation: bone bodies of an animated character are not simulated.
    const btTransform frame_a = body_world_transform(own).inverse() * joint_world;
    btTransform joint_world_b = joint_world;
    if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint); cone && cone->swing1_centre != 0.0f) {
        // The cone is kept round the connected body's frame: leaning that frame leans the range.
        const btQuaternion lean(btVector3(0, 0, 1), cone->swing1_centre * k_deg_to_rad);
        joint_world_b.setBasis(joint_world.getBasis() * btMatrix3x3(lean));
    }
    const btTransform frame_b = body_world_transform(other).inverse() * joint_world_b;
    joint.frame_position_a_ = from_bt(frame_a.getOrigin());
    joint.frame_rotation_a_ = from_bt(frame_a.getRotation());
    joint.frame_position_b_ = from_bt(frame_b.getOrigin());
    joint.frame_rotation_b_ = from_bt(frame_b.getRotation());
    joint.has_frames_ = true;
}

void WorldImpl::take_missing_joint_frames() {
    // A joint whose bodies were not both known when it was switched on takes its frames at the first
    // step after they are, even while its bodies are out of the simulation.
    joints_without_frames = false;
    for (Joint* joint : joints) {
        if (joint->has_frames_) continue;
        RigidBody* own = joint->get_component<RigidBody>();
        RigidBody* other = joint->connected_body.get();
        if (own && other && own != other) {
            take_joint_frames(*joint, *own, *other);
        } else {
            joints_without_frames = true;
        }
    }
}

namespace {

// A joint's constraint between `a` and `b`, without its limits (they are set as it joins the world).
btTypedConstraint* new_constraint(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                  const btTransform& frame_a, const btTransform& frame_b) {
    if (dynamic_cast<const ConeTwistJoint*>(&joint)) return new btConeTwistConstraint(a, b, frame_a, frame_b);
    if (dynamic_cast<const HingeJoint*>(&joint)) return new btHingeConstraint(a, b, frame_a, frame_b);
    return nullptr;
}

}  // namespace

void WorldImpl::try_make_joints() {
    for (Joint* joint : joints)
        try_make_joint(*joint);
}

void WorldImpl::try_make_joint(Joint& joint_ref) {
    Joint* joint = &joint_ref;
    {
        if (joint->constraint_) return;
        // The own body is looked up once per switch-on: this runs for every joint of a crowd whose bones
        // are out of the simulation, on every change of any body.
        if (!joint->own_body_) joint->own_body_ = joint->get_component<RigidBody>();
        RigidBody* own = joint->own_body_;
        const auto ready = [this](RigidBody* b) {
            return b->world_ == &owner && b->runtime_ && b->runtime_->in_world && !b->runtime_->dirty &&
                   b->runtime_->body->isInWorld();
        };
        if (!own || (joint->has_frames_ && joint->parked_constraint_ && !ready(own))) return;
        RigidBody* other = joint->connected_body.get();
        if (own == other || !other || !own->runtime_ || !other->runtime_) return;
        if (!joint->has_frames_) take_joint_frames(*joint, *own, *other);
        btRigidBody& a = *own->runtime_->body;
        btRigidBody& b = *other->runtime_->body;
        const btTransform frame_a = to_bt(joint->frame_position_a_, joint->frame_rotation_a_);
        const btTransform frame_b = to_bt(joint->frame_position_b_, joint->frame_rotation_b_);
        if (!ready(own) || !ready(other)) {
            // Made now, while the scene loads, and kept for when both bodies come in: a ragdoll's
            // joints first join its bones at the first fall, in the middle of play.
            if (!joint->parked_constraint_)
                joint->parked_constraint_ = new_constraint(*joint, a, b, frame_a, frame_b);
            return;
        }
        // The constraint kept from the last time, when it joins the same two bodies: frames and limits
        // are set afresh, so edits made meanwhile count.
        auto* parked = static_cast<btTypedConstraint*>(joint->parked_constraint_);
        joint->parked_constraint_ = nullptr;
        if (parked && (&parked->getRigidBodyA() != &a || &parked->getRigidBodyB() != &b)) {
            delete parked;
            parked = nullptr;
        }
        btTypedConstraint* constraint = parked ? parked : new_constraint(*joint, a, b, frame_a, frame_b);
        if (!constraint) return;
        if (auto* cone = dynamic_cast<ConeTwistJoint*>(joint)) {
            auto* c = static_cast<btConeTwistConstraint*>(constraint);
            c->setFrames(frame_a, frame_b);
            c->setLimit(cone->swing1_limit * k_deg_to_rad, cone->swing2_limit * k_deg_to_rad,
                        cone->twist_limit * k_deg_to_rad);
        } else if (auto* h = dynamic_cast<HingeJoint*>(joint)) {
            auto* c = static_cast<btHingeConstraint*>(constraint);
            c->setFrames(frame_a, frame_b);
            if (h->min_angle < h->max_angle)
                c->setLimit(h->min_angle * k_deg_to_rad, h->max_angle * k_deg_to_rad);
        }
        world->addConstraint(constraint, true);
        joint->constraint_ = constraint;
    }
}

void WorldImpl::unmake_joints_of(RigidBody& body) {
    if (!body.runtime_) return;
    const btRigidBody* b = body.runtime_->body.get();
    for (Joint* joint : joints) {
        auto* c = static_cast<btTypedConstraint*>(joint->constraint_);
        if (!c || (&c->getRigidBodyA() != b && &c->getRigidBodyB() != b)) continue;
        world->removeConstraint(c);
        joint->constraint_ = nullptr;
        // Kept for when both bodies are back (a ragdoll started again): making one allocates.
        if (joint->parked_constraint_)
            delete c;
        else
            joint->parked_constraint_ = c;
    }
}

}  // namespace detail

// ------------------------------------------------------------------------------------ PhysicsWorld

namespace {
// A scene's first second (fixed steps of 0.02 s): when its bodies first meet and its pools settle.
constexpr long long k_steps_before_restock = 50;
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : engine_(engine),
      settings_(settings),
      impl_((detail::install_bullet_block_recycling(), std::make_unique<detail::WorldImpl>(*this))) {
    impl_->world->setGravity(detail::to_bt(settings_.gravity));
    engine_.add_system(*this);
}

PhysicsWorld::~PhysicsWorld() {
    engine_.remove_system(*this);
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::of(const Component& component) {
    return component.game_object().scene().engine().find_system<PhysicsWorld>();
}

void PhysicsWorld::set_gravity(Vec3 gravity) {
    settings_.gravity = gravity;
    impl_->world->setGravity(detail::to_bt(gravity));
    for (RigidBody* body : impl_->bodies) {
        if (body->use_gravity()) body->runtime_->body->setGravity(detail::to_bt(gravity));
    }
}

void PhysicsWorld::set_layer_collision(int layer_a, int layer_b, bool collide) {
    settings_.set_layer_collision(layer_a, layer_b, collide);
    for (const detail::StandaloneEntry& e : impl_->standalone)
        impl_->readd(*e.collider->runtime_->object);
    for (RigidBody* body : impl_->bodies)
        impl_->mark_dirty(*body);
}

int PhysicsWorld::body_count() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::simulated_body_count() {
    impl_->flush();
    return static_cast<int>(impl_->simulated.size());
}

int PhysicsWorld::collider_count() const {
    return static_cast<int>(impl_->colliders.size());
}

void PhysicsWorld::add_collider(Collider& collider) {
    if (collider.world_ == this) return;
    collider.world_ = this;
    impl_->colliders.push_back(&collider);
    impl_->attach(collider);
}

void PhysicsWorld::remove_collider(Collider& collider) {
    if (collider.world_ != this) return;
    impl_->collider_leaving(collider);
    impl_->detach(collider);
    std::erase(impl_->colliders, &collider);
    collider.world_ = nullptr;
}

void PhysicsWorld::rebuild_collider(Collider& collider) {
    if (collider.world_ != this) return;
    impl_->detach(collider);
    impl_->attach(collider);
}

void PhysicsWorld::add_body(RigidBody& body) {
    if (body.world_ == this) return;
    body.world_ = this;
    if (!body.runtime_) body.runtime_ = detail::make_body_runtime(body);
    detail::BodyRuntime& br = *body.runtime_;
    br.in_world = true;
    br.depth = detail::hierarchy_depth(body.game_object().transform());
    auto& bodies = impl_->bodies;
    const auto at =
        std::upper_bound(bodies.begin(), bodies.end(), br.depth,
                         [](int depth, const RigidBody* b) { return depth < b->runtime_->depth; });
    bodies.insert(at, &body);
    // Every body on these lists is on `bodies` too, so they never outgrow its room: a wreck throwing
    // a crowd into ragdolls at once otherwise grew them in play. They grow with it, at load.
    for (std::vector<RigidBody*>* list : {&impl_->pushed_outside, &impl_->simulated, &impl_->dirty_bodies}) {
        if (list->capacity() < bodies.size()) list->reserve(bodies.capacity());
    }
    // Forces it gathered outside any world are applied at the next step only if it is simulated then.
    impl_->note_pushed(body);
    impl_->mark_dirty(body);
    // Colliders below this body that belonged to an outer body (or none) now belong to it. The list
    // reuses the world's scratch storage (a nested call starts its own), so switching a pooled
    // character on allocates nothing.
    std::vector<Collider*> below = std::move(impl_->body_scratch);
    below.clear();
    body.game_object().get_components_in_children<Collider>(below, false);
    for (Collider* c : below) {
        if (c->world_ != this || !c->runtime_ || c->runtime_->body == &body) continue;
        if (impl_->nearest_body(*c, nullptr) != &body) continue;
        impl_->detach(*c);
        impl_->attach(*c);
    }
    impl_->body_scratch = std::move(below);
}

void PhysicsWorld::remove_body(RigidBody& body) {
    if (body.world_ != this) return;
    detail::BodyRuntime& br = *body.runtime_;
    impl_->unmake_joints_of(body);
    for (Joint* joint : impl_->joints) {
        if (joint->own_body_ == &body) joint->own_body_ = nullptr;
    }
    std::vector<Collider*> members = std::move(impl_->body_scratch);
    members.assign(br.members.begin(), br.members.end());
    for (Collider* c : members)
        impl_->detach(*c);
    if (br.body->getBroadphaseHandle()) impl_->world->removeRigidBody(br.body.get());
    impl_->leave_simulation(body);
    if (br.pushed) {
        br.pushed = false;
        std::erase(impl_->pushed_outside, &body);
    }
    br.in_world = false;
    br.dirty = false;
    std::erase(impl_->bodies, &body);
    std::erase(impl_->dirty_bodies, &body);
    body.world_ = nullptr;
    for (Collider* c : members) {
        if (c->world_ == this) impl_->attach(*c);
    }
    impl_->body_scratch = std::move(members);
}

void PhysicsWorld::body_pushed(RigidBody& body) {
    if (body.world_ == this) impl_->note_pushed(body);
}

void PhysicsWorld::body_settings_changed(RigidBody& body) {
    if (body.world_ != this) return;
    impl_->update_child_transforms(body);
}

void PhysicsWorld::add_joint(Joint& joint) {
    if (joint.world_ == this) return;
    joint.world_ = this;
    joint.own_body_ = nullptr;
    impl_->joints.push_back(&joint);
    if (!joint.has_frames_) impl_->joints_without_frames = true;
    impl_->flush();
    impl_->try_make_joint(joint);
}

void PhysicsWorld::release_parked_constraint(Joint& joint) {
    delete static_cast<btTypedConstraint*>(joint.parked_constraint_);
    joint.parked_constraint_ = nullptr;
}

void PhysicsWorld::remove_joint(Joint& joint) {
    if (joint.world_ != this) return;
    // Kept for the joint's next switch-on (a pooled character's ragdoll); `release_parked_constraint`
    // frees it when the joint goes.
    if (auto* c = static_cast<btTypedConstraint*>(joint.constraint_)) {
        impl_->world->removeConstraint(c);
        if (joint.parked_constraint_)
            delete c;
        else
            joint.parked_constraint_ = c;
    }
    joint.constraint_ = nullptr;
    joint.world_ = nullptr;
    std::erase(impl_->joints, &joint);
}

void PhysicsWorld::object_layer_changed(GameObject& object) {
    for (const auto& component : object.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->world_ != this || !c->runtime_) continue;
        if (c->runtime_->shape) c->runtime_->shape->setUserIndex(object.layer());
        if (c->runtime_->object) {
            impl_->readd(*c->runtime_->object);
        } else if (c->runtime_->body) {
            impl_->mark_dirty(*c->runtime_->body);
        }
    }
}

void PhysicsWorld::scene_unloading(Scene&) {
    // Tearing a scene down is not gameplay: nobody hears exits for colliders going away with it.
    impl_->unloading = true;
    impl_->pairs.clear();
    impl_->events.clear();
}

void PhysicsWorld::make_missing_records(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (auto* body = dynamic_cast<RigidBody*>(component.get())) {
                if (!body->runtime_) body->runtime_ = detail::make_body_runtime(*body);
            } else if (auto* collider = dynamic_cast<Collider*>(component.get())) {
                if (!collider->runtime_) collider->runtime_ = std::make_unique<detail::ColliderRuntime>();
            }
        }
    }
}

void PhysicsWorld::scene_loaded(Scene& scene) {
    impl_->unloading = false;
    make_missing_records(scene);
    // The stock comes on top of what the scene holds: again once its first pairs have formed and its
    // pools have switched themselves off.
    detail::keep_spare_bullet_blocks();
    impl_->spare_blocks_at_step = step_count_ + k_steps_before_restock;
}

// ------------------------------------------------------------------------------------------ the step

void PhysicsWorld::fixed_step(float step_seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point step_began = Clock::now();
    detail::WorldImpl& w = *impl_;
    w.unloading = false;
    w.flush();
    if (w.joints_without_frames) w.take_missing_joint_frames();
    w.drop_forces_outside_simulation();

    // Bodies out of the simulation are not visited at all (a crowd's bones are most of its bodies).
    for (RigidBody* body : w.simulated) {
        detail::BodyRuntime& br = *body->runtime_;
        btRigidBody& b = *br.body;
        const Transform& t = body->game_object().transform();
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        if (body->is_kinematic()) {
            w.sample_kinematic_motion(*body, position, rotation, step_seconds);
            br.recent_velocity = br.kinematic_velocity;
            body->jump_pending_ = false;
        } else {
            // Its motion as seen from outside: the simulated velocity plus whatever moved its transform
            // (a walking agent), unless that was a teleport.
            Vec3 written = step_seconds > 0.0f ? (position - br.last_position) / step_seconds : Vec3(0.0f);
            if (glm::length(written) > detail::k_teleport_speed || body->jump_pending_) written = Vec3(0.0f);
            body->jump_pending_ = false;
            br.recent_velocity = detail::from_bt(b.getLinearVelocity()) + written;
            if (position != br.last_position || rotation != br.last_rotation) {
                const btTransform pose =
                    detail::to_bt(position + rotation * body->center_of_mass(), rotation);
                b.setWorldTransform(pose);
                b.setInterpolationWorldTransform(pose);
                b.activate(true);
                w.world->updateSingleAabb(&b);
            }
            const Vec3 delta_v = body->pending_delta_v_ + body->pending_acceleration_ * step_seconds;
            const Vec3 angular_factor = detail::from_bt(b.getAngularFactor());
            const Vec3 delta_w =
                (body->pending_delta_w_ + body->pending_angular_acceleration_ * step_seconds +
                 detail::from_bt(b.getInvInertiaTensorWorld() *
                                 detail::to_bt(body->pending_angular_impulse_))) *
                angular_factor;
            const bool pushed = delta_v != Vec3(0.0f) || delta_w != Vec3(0.0f) ||
                                body->pending_force_ != Vec3(0.0f) || body->pending_torque_ != Vec3(0.0f);
            if (pushed) {
                b.activate(true);
                b.setLinearVelocity(b.getLinearVelocity() + detail::to_bt(delta_v));
                b.setAngularVelocity(b.getAngularVelocity() + detail::to_bt(delta_w));
                b.applyCentralForce(detail::to_bt(body->pending_force_));
                b.applyTorque(detail::to_bt(body->pending_torque_));
            }
            if (body->is_vertical_motion_only()) {
                // Its agent moves it across: a velocity set for the walk must not move it a second time.
                const btVector3 v = b.getLinearVelocity();
                if (v.x() != 0.0f || v.z() != 0.0f) b.setLinearVelocity(btVector3(0, v.y(), 0));
            }
        }
        br.last_position = position;
        br.last_rotation = rotation;
        body->pending_force_ = body->pending_acceleration_ = body->pending_delta_v_ = Vec3(0.0f);
        body->pending_torque_ = body->pending_angular_acceleration_ = Vec3(0.0f);
        body->pending_angular_impulse_ = body->pending_delta_w_ = Vec3(0.0f);
    }
    for (detail::StandaloneEntry& e : w.standalone) {
        const Transform& t = *e.transform;
        // Static geometry never moves: an unchanged version skips it without building its pose.
        const std::uint64_t version = t.world_version();
        if (version == e.last_version) continue;
        e.last_version = version;
        Collider* c = e.collider;
        detail::ColliderRuntime& rt = *c->runtime_;
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        if (position == rt.last_position && rotation == rt.last_rotation) continue;
        rt.last_position = position;
        rt.last_rotation = rotation;
        rt.object->setWorldTransform(detail::to_bt(t.transform_point(c->shape_desc().center), rotation));
        w.world->updateSingleAabb(rt.object.get());
    }

    // One step of exactly the engine's length: Bullet's own sub-stepping stays off.
    const Clock::time_point simulation_began = Clock::now();
    w.world->stepSimulation(step_seconds, 0);
    step_timing_.simulation_seconds += std::chrono::duration<double>(Clock::now() - simulation_began).count();
    ++step_count_;

    for (RigidBody* body : w.simulated) {
        if (body->is_kinematic()) continue;
        detail::BodyRuntime& br = *body->runtime_;
        const btRigidBody& b = *br.body;
        if (!b.isActive()) continue;
        const btTransform& pose = b.getWorldTransform();
        const Quat rotation = glm::normalize(detail::from_bt(pose.getRotation()));
        Transform& t = body->game_object().transform();
        t.set_position_and_rotation(detail::from_bt(pose.getOrigin()) - rotation * body->center_of_mass(),
                                    rotation);
        br.last_position = t.position();
        br.last_rotation = t.rotation();
    }

    w.gather_pairs();
    w.diff_pairs();
    w.dispatch_events();
    if (step_count_ == w.spare_blocks_at_step) {
        make_missing_records(engine_.scene());  // the pools' copies, made at the start
        detail::keep_spare_bullet_blocks();
    }
    step_timing_.step_seconds += std::chrono::duration<double>(Clock::now() - step_began).count();
}

}  // namespace platform
