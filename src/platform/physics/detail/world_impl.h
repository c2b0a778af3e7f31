#pragma once
// Internal to the physics folder: the Bullet side of PhysicsWorld. Only this folder's .cpp files
// include it; game code never sees Bullet.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/detail/object_memory.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform::detail {

inline btVector3 to_bt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 from_bt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion to_bt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat from_bt(const btQuaternion& q) {
    return quat_xyzw(q.x(), q.y(), q.z(), q.w());
}
inline btTransform to_bt(Vec3 position, Quat rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

// What a Bullet collision object stands for; its user pointer.
struct Participant {
    Collider* collider = nullptr;  // set for a collider with its own collision object
    RigidBody* body = nullptr;     // the body object, or the body a standalone collider moves with
};

// What a primitive shape is made from: two colliders' shapes are interchangeable when these agree.
struct ShapeKey {
    ShapeDesc::Kind kind = ShapeDesc::Kind::mesh;
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
    Vec3 size{0.0f};
    Vec3 scale{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRuntime : InObjectMemory {
    std::unique_ptr<btCollisionShape> shape;
    // The primitive shape last taken out of the world, kept for the collider's next switch-on while
    // its size is unchanged: a ragdoll's bones switch their colliders on at every fall, and a new
    // shape each time would be a heap call in the frame.
    std::unique_ptr<btCollisionShape> spare_shape;
    ShapeKey shape_key;                                // what `shape` (or the spare) was made from
    std::unique_ptr<btTriangleIndexVertexArray> mesh;  // the triangle view a mesh shape reads
    std::unique_ptr<btCollisionObject> object;         // standalone colliders only
    Participant participant;
    RigidBody* body = nullptr;  // attached body, or null for static geometry
    int child_index = -1;       // slot in the body's compound; -1 for a standalone collider
    Vec3 last_position{0.0f};   // standalone: the pose last given to the simulation
    Quat last_rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A collider with its own collision object, as the step checks it for a move: its transform and the
// version of the pose last given to the simulation sit in the world's list, so static geometry that
// never moves costs one read of its transform.
struct StandaloneEntry {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
    std::uint64_t last_version = ~std::uint64_t{0};
};

struct BodyRuntime : InObjectMemory {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Participant participant;
    // every attached collider, compound children and triggers
    std::vector<Collider*, ObjectMemoryAllocator<Collider*>> members;
    LayerMask child_layers = 0;  // layers of the compound children
    Vec3 last_position{0.0f};    // the object pose last written to or read from the transform
    Quat last_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int depth = 0;  // hierarchy depth: poses are written parents first
    // Kinematic bodies: the motion of the transform over the last step (zero after a teleport). A body
    // switched to dynamic starts with it.
    Vec3 kinematic_velocity{0.0f};
    Vec3 kinematic_angular_velocity{0.0f};
    bool simulated_as_kinematic = false;  // what the simulation last had
    // Simulated bodies: how the body moved over the last step (for a dynamic one, its velocity plus
    // what moved its transform). A bone coming into the simulation moves on as the body carrying it.
    Vec3 recent_velocity{0.0f};
    bool in_world = false;   // registered with the world (it may still be left out of the simulation)
    bool simulated = false;  // in Bullet's world, and so in WorldImpl::simulated
    bool pushed = false;     // in WorldImpl::pushed_outside
    bool dirty = false;      // mass properties and broadphase entry to refresh before the next use
};

// A contact as Bullet reports it for the pair (a, b) of a PairRecord.
struct RawContact {
    Vec3 on_a{0.0f};
    Vec3 on_b{0.0f};
    Vec3 normal_b_to_a{0.0f};
    float separation = 0.0f;
};

// One collider pair that overlaps (trigger) or touches (collision) after a step.
struct PairRecord {
    std::uint64_t key = 0;  // (smaller id << 32) | larger id
    Collider* a = nullptr;  // the smaller id
    Collider* b = nullptr;
    bool trigger = false;
    bool announced = false;  // its enter has been delivered
    int contact_count = 0;
    std::array<RawContact, Collision::k_max_contacts> contacts{};
};

// Room the world keeps for a step's contact points and for its trigger and collision events.
constexpr std::size_t k_reserved_contact_points = 1024;
constexpr std::size_t k_reserved_pair_events = 256;
// Room each body keeps for its colliders from the start: most have one to a few.
constexpr std::size_t k_reserved_body_members = 4;

struct PendingEvent {
    enum class Kind { trigger_enter, trigger_exit, collision_enter };
    Kind kind = Kind::trigger_enter;
    std::uint64_t key = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    int contact_count = 0;
    std::array<RawContact, Collision::k_max_contacts> contacts{};
};

// Bullet's broadphase, telling when its resting set (the leaves of objects that did not move over the
// last two steps: static geometry, triggers, sleeping bodies) may have changed: a leaf joined or left
// it, or the library is still reordering it after leaves joined. A caster's memo of resting leaves
// near it (`CastMemo`) holds while the version it read stands.
class WatchedBroadphase final : public btDbvtBroadphase {
public:
    std::uint64_t resting_version() const { return resting_version_; }
    // Changes whenever an entry is made or dropped, or a body's colliders change: a caster's memo of
    // its own body's entry (`CastMemo`) holds while it stands.
    std::uint64_t entries_version() const { return entries_version_; }
    void entries_changed() { entries_version_ = next_version(); }

    btBroadphaseProxy* createProxy(const btVector3& min, const btVector3& max, int shape_type, void* user,
                                   int group, int mask, btDispatcher* dispatcher) override {
        entries_changed();
        return btDbvtBroadphase::createProxy(min, max, shape_type, user, group, mask, dispatcher);
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        entries_changed();
        if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) resting_changed();
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max,
                 btDispatcher* dispatcher) override {
        if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) resting_changed();
        btDbvtBroadphase::setAabb(proxy, min, max, dispatcher);
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // Leaves not moved for two steps are about to join the resting set; after they do, the library
        // reorders the set over the following steps, which changes the order a walk meets its leaves.
        if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) resting_changed();
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

private:
    // Process-wide, so a memo taken in one world never matches another's.
    static std::uint64_t next_version() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    void resting_changed() { resting_version_ = next_version(); }
    std::uint64_t resting_version_ = next_version();
    std::uint64_t entries_version_ = next_version();
};

// Bullet's solver with room for a city's contacts in one solve: its lists grow to the most one solve
// has had, which a crowd could reach for the first time in the middle of play (the population soak,
// two heap calls after its first minute).
class RoomySolver final : public btSequentialImpulseConstraintSolver {
public:
    RoomySolver() {
        m_tmpSolverBodyPool.reserve(256);
        m_tmpSolverContactConstraintPool.reserve(512);
        m_tmpSolverContactFrictionConstraintPool.reserve(1024);
        m_tmpSolverNonContactConstraintPool.reserve(256);
        m_orderTmpConstraintPool.reserve(512);
        m_orderFrictionConstraintPool.reserve(1024);
        m_orderNonContactConstraintPool.reserve(256);
        m_tmpConstraintSizesPool.reserve(256);
    }
};

// Bullet's dispatcher with room for a city's contact manifolds in its list of them: the list doubles
// when the count passes its room (one heap call of tens of KiB), and a street at full population
// passes 4096 manifolds at times, minutes into play.
class RoomyDispatcher final : public btCollisionDispatcher {
public:
    explicit RoomyDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(16384);
    }
};

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(WorldImpl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    WorldImpl& impl_;
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<RoomyDispatcher> dispatcher;
    std::unique_ptr<WatchedBroadphase> broadphase;
    std::unique_ptr<RoomySolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter{*this};

    std::vector<Collider*> colliders;         // every collider in the world
    std::vector<StandaloneEntry> standalone;  // colliders with their own collision object
    std::vector<RigidBody*> bodies;           // parents before children
    // The bodies in Bullet's world, parents before children: the step visits only these, since the
    // bone bodies of animated characters (most bodies of a crowd) stay out until a ragdoll starts.
    std::vector<RigidBody*> simulated;
    // Bodies out of the simulation given a force or torque since the last step (or brought into the
    // world with one): the step drops those forces as it did when it visited every body.
    std::vector<RigidBody*> pushed_outside;
    std::vector<RigidBody*> dirty_bodies;
    std::vector<Joint*> joints;

    std::vector<PairRecord> pairs;  // sorted by key
    std::vector<PairRecord> scratch_pairs;
    std::vector<PendingEvent> events;
    std::vector<Collider*> overlap_scratch;
    std::vector<Collider*> body_scratch;  // add_body and remove_body: a pooled object switched on or off
    btAlignedObjectArray<const btDbvtNode*> query_stack;  // broadphase walk of overlap queries
    bool unloading = false;
    int dispatch_depth = 0;
    bool joints_without_frames = false;
    long long spare_blocks_at_step = -1;  // the step after which the block stock is topped up again

    // --- registration (physics_world.cpp)
    void attach(Collider& collider);
    void detach(Collider& collider);
    void refuse_mesh_on_body(Collider& collider, RigidBody& body);
    RigidBody* nearest_body(const Collider& collider, const RigidBody* excluded) const;
    const RigidBody* nearest_body_above(const RigidBody& body) const;
    void mark_dirty(RigidBody& body);
    void flush();
    void refresh_body(RigidBody& body);
    void readd(btCollisionObject& object);
    void enter_simulation(RigidBody& body);
    void leave_simulation(RigidBody& body);
    void note_pushed(RigidBody& body);
    void drop_forces_outside_simulation();
    void update_child_transforms(RigidBody& body);
    btTransform collider_local_to_body(const Collider& collider, const RigidBody& body) const;
    btTransform body_world_transform(const RigidBody& body) const;
    void try_make_joints();
    void try_make_joint(Joint& joint);
    void take_joint_frames(Joint& joint, const RigidBody& own, const RigidBody& other) const;
    void take_missing_joint_frames();
    void unmake_joints_of(RigidBody& body);
    void sample_kinematic_motion(RigidBody& body, Vec3 position, Quat rotation, float step_seconds);
    static bool left_out_of_simulation(const RigidBody& body);

    // --- filtering
    LayerMask layers_of(const Participant& p) const;
    bool masks_collide(LayerMask a, LayerMask b) const;
    bool pair_allowed(const Participant& a, const Participant& b) const;
    static Collider* collider_of(const btCollisionObject* object, int child_index);
    // The world a collider is in, read from the collider itself (no lookup through its scene).
    static const PhysicsWorld* world_of(const Collider& collider) { return collider.world_; }
    static Bounds bounds_of(const Collider& collider);
    static ColliderRuntime& runtime(const Collider& collider) { return *collider.runtime_; }
    static BodyRuntime& runtime(const RigidBody& body) { return *body.runtime_; }
    // The body's broadphase entry, or null while it has none.
    static const btBroadphaseProxy* proxy_of(const RigidBody& body) {
        return body.runtime_ && body.runtime_->body ? body.runtime_->body->getBroadphaseHandle() : nullptr;
    }
    bool query_accepts(const Collider& collider, LayerMask mask, bool hit_triggers) const;

    // --- contact reports (contact_reports.cpp)
    void gather_pairs();
    void diff_pairs();
    void dispatch_events();
    void collider_leaving(Collider& collider);
    PairRecord* find_pair(std::uint64_t key);
    void deliver_trigger(Collider& receiver, Collider& other, bool enter);
    void deliver_collision(Collider& receiver, Collider& other, const PendingEvent& event,
                           bool receiver_is_a);
};

std::unique_ptr<btCollisionShape> make_shape(const Collider& collider, ColliderRuntime& runtime);
// A body's simulation record, made at its first switch-on or when the scene is ready (see
// PhysicsWorld::make_missing_records).
std::unique_ptr<BodyRuntime> make_body_runtime(RigidBody& body);
ShapeKey shape_key_of(const Collider& collider);

// Gives a new contact point its colliders' combined friction and bounciness (materials.cpp).
bool contact_added(btManifoldPoint& point, const btCollisionObjectWrapper* side0, int part0, int index0,
                   const btCollisionObjectWrapper* side1, int part1, int index1);

}  // namespace platform::detail
