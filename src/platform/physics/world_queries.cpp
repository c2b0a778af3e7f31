// Ray casts, sphere casts and sphere overlaps on top of Bullet's queries. Bullet reports triggers and
// every layer, and reports shapes a query starts inside; the layer mask, the trigger rule and the
// "skip what contains the origin" rule are applied here. Nothing here allocates once warm: the
// broadphase walk uses a kept stack and results go to caller buffers.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/detail/world_impl.h"

namespace platform {
namespace detail {
namespace {

// Room left round a box when deciding a sphere cannot reach it, beyond the iterative sweep's tolerance.
constexpr float k_slack = 1e-3f;
// Infinite rays are clipped to 100 km: far beyond any city, and a float cannot place a hit further.
constexpr float k_max_query_distance = 100000.0f;

struct QueryFilter {
    const WorldImpl* impl = nullptr;
    LayerMask mask = k_all_layers;
    bool triggers = true;

    bool accepts_object(const btCollisionObject* object) const {
        const auto* p = static_cast<const Participant*>(object->getUserPointer());
        if (!p) return false;
        if (p->collider) return impl->query_accepts(*p->collider, mask, triggers);
        return p->body && (WorldImpl::runtime(*p->body).child_layers & mask) != 0;
    }
    bool accepts(const Collider* collider) const {
        return collider && impl->query_accepts(*collider, mask, triggers);
    }
};

btTransform shape_world_transform(const Collider& collider) {
    const ColliderRuntime& rt = WorldImpl::runtime(collider);
    if (rt.object) return rt.object->getWorldTransform();
    const BodyRuntime& br = WorldImpl::runtime(*rt.body);
    return br.body->getWorldTransform() * br.compound->getChildTransform(rt.child_index);
}

// Whether a sphere (radius 0: a point) at `centre` touches the collider's shape. Meshes have no inside.
bool shape_overlaps_sphere(const Collider& collider, const btVector3& centre, float radius) {
    const btCollisionShape* shape = WorldImpl::runtime(collider).shape.get();
    const btVector3 local = shape_world_transform(collider).invXform(centre);
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
            return local.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const int axis = capsule->getUpAxis();
            btVector3 on_axis(0, 0, 0);
            on_axis[axis] = btClamped(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
            const float r = capsule->getRadius() + radius;
            return (local - on_axis).length2() <= r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            btVector3 nearest = local;
            for (int i = 0; i < 3; ++i)
                nearest[i] = btClamped(local[i], -half[i], half[i]);
            return (local - nearest).length2() <= radius * radius;
        }
        default:
            return false;
    }
}

// Whether a query starting with a sphere (radius 0: a point) at `centre` can take nothing from this
// object: each of its colliders is filtered out or contains the start, which the query ignores anyway.
// Decided before Bullet's narrowphase, which would only have its hits thrown away (a character's own
// capsule round the start of its ground probe and headroom cast).
bool nothing_to_take(const QueryFilter& filter, const btCollisionObject& object, const btVector3& centre,
                     float radius) {
    const auto* p = static_cast<const Participant*>(object.getUserPointer());
    if (p->collider) return shape_overlaps_sphere(*p->collider, centre, radius);
    if (!p->body) return false;
    const btCompoundShape& compound = *WorldImpl::runtime(*p->body).compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const auto* child = static_cast<const Collider*>(compound.getChildShape(i)->getUserPointer());
        if (filter.accepts(child) && !shape_overlaps_sphere(*child, centre, radius)) return false;
    }
    return true;
}

void fill_hit(RaycastHit& hit, Collider* collider, Vec3 point, btVector3 normal, float distance) {
    hit.collider = collider;
    hit.point = point;
    hit.normal = normal.length2() > 0.0f ? from_bt(normal.normalized()) : Vec3(0.0f);
    hit.distance = distance;
}

// One hit per collider (its nearest) in `out`; returns the hit count.
int keep_hit(std::span<RaycastHit> out, int count, const RaycastHit& hit) {
    for (int i = 0; i < count; ++i) {
        if (out[i].collider != hit.collider) continue;
        if (hit.distance < out[i].distance) out[i] = hit;
        return count;
    }
    if (count < static_cast<int>(out.size())) out[count++] = hit;
    return count;
}

// What a ray or a cast keeps: every collider's nearest hit, or only the nearest of all.
struct HitCollector {
    bool all = false;
    RaycastHit best;
    bool found = false;
    std::span<RaycastHit> out;
    int count = 0;

    // True when `hit` became the nearest so far (the caller then narrows the query).
    bool take(const RaycastHit& hit) {
        if (all) {
            count = keep_hit(out, count, hit);
            return false;
        }
        if (found && hit.distance >= best.distance) return false;
        best = hit;
        found = true;
        return true;
    }
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};  // unit
    float length = 0.0f;
    HitCollector hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.accepts_object(object) || nothing_to_take(filter, *object, to_bt(origin), 0.0f))
            return false;
        const auto* p = static_cast<const Participant*>(object->getUserPointer());
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE || !p->collider) return true;
        // Bullet meets a ray with a box by an iterative convex cast whose error grows with the box: rays
        // straight down onto a 400 m ground box miss it now and then, and the cast slows as the box
        // grows. A box with its own collision object is met here exactly by the library's slab test on
        // the box's own frame instead, and Bullet's narrowphase skips it. (Const for Bullet's interface;
        // the callback itself is not.)
        const_cast<RayCallback*>(this)->hit_box(*p->collider, *object);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const btVector3 normal =
            normal_in_world ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        report(WorldImpl::collider_of(r.m_collisionObject, child), r.m_collisionObject, r.m_hitFraction,
               normal);
        return m_closestHitFraction;
    }

    void hit_box(Collider& collider, const btCollisionObject& object) {
        if (!filter.accepts(&collider)) return;
        const btTransform& pose = object.getWorldTransform();
        const btVector3 half =
            static_cast<const btBoxShape*>(object.getCollisionShape())->getHalfExtentsWithMargin();
        btScalar fraction = m_closestHitFraction;
        btVector3 local_normal(0, 0, 0);
        if (!btRayAabb(pose.invXform(to_bt(origin)), pose.invXform(to_bt(origin + direction * length)), -half,
                       half, fraction, local_normal))
            return;
        // The slab test names the face by the normal pointing into the box.
        report(&collider, &object, fraction, pose.getBasis() * -local_normal);
    }

    void report(Collider* collider, const btCollisionObject* object, float fraction, btVector3 normal) {
        if (!filter.accepts(collider)) return;
        if (shape_overlaps_sphere(*collider, to_bt(origin), 0.0f)) return;
        const float distance = fraction * length;
        RaycastHit hit;
        fill_hit(hit, collider, origin + direction * distance, normal, distance);
        if (hits.take(hit)) {
            m_closestHitFraction = fraction;
            m_collisionObject = object;
        }
    }
};

// The point of triangle (a, b, c) nearest to p, by the regions of the triangle's corners and edges.
btVector3 nearest_on_triangle(const btVector3& p, const btVector3& a, const btVector3& b,
                              const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Bullet's sweep of a convex shape through a mesh, as its world query makes it, except that triangles
// the sphere does not start to close on are left out before the library's iterative cast of each (the
// ground under a headroom cast: most of the triangles such a cast meets). The distance from a point
// moving on a line to a triangle never falls again once it rises, so such a triangle is either never
// touched or touched only at the start, which a cast ignores.
struct MeshSweep final : btTriangleConvexcastCallback {
    btCollisionWorld::ConvexResultCallback& result;
    const btCollisionObject& object;
    btVector3 centre_local;     // the sphere's start in the mesh's frame
    btVector3 direction_local;  // its travel there

    MeshSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
              btCollisionWorld::ConvexResultCallback& result_callback, const btCollisionObject& mesh_object,
              float triangle_margin)
        : btTriangleConvexcastCallback(&shape, from, to, mesh_object.getWorldTransform(), triangle_margin),
          result(result_callback),
          object(mesh_object) {}

    void processTriangle(btVector3* triangle, int part, int index) override {
        const btVector3 away =
            centre_local - nearest_on_triangle(centre_local, triangle[0], triangle[1], triangle[2]);
        if (away.length2() > 1e-12f && away.dot(direction_local) >= 0.0f) return;
        btTriangleConvexcastCallback::processTriangle(triangle, part, index);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int part,
                       int index) override {
        if (fraction > result.m_closestHitFraction) return fraction;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = index;
        btCollisionWorld::LocalConvexResult hit(&object, &info, normal, point, fraction);
        return result.addSingleResult(hit, true);
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 origin{0, 0, 0};
    float radius = 0.0f;
    float length = 0.0f;
    HitCollector hits;

    btVector3 end{0, 0, 0};
    btVector3 direction{0, 0, 0};          // unit
    const btConvexShape* shape = nullptr;  // the swept sphere

    // Boxes are settled before the iterative sweep where they plainly cannot be met; meshes are swept
    // here, leaving out the triangles that plainly cannot be met.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.accepts_object(object) || nothing_to_take(filter, *object, origin, radius)) return false;
        if (object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // (Const for Bullet's interface; the callback itself is not.)
            const_cast<SweepCallback*>(this)->sweep_mesh(*object);
            return false;
        }
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        const btTransform& pose = object->getWorldTransform();
        const btVector3 half =
            static_cast<const btBoxShape*>(object->getCollisionShape())->getHalfExtentsWithMargin();
        // Clear of the box at the start (a box it overlaps was let go above) and not heading nearer: the
        // distance from a point moving on a line to a box never falls again once it rises, so a sphere
        // leaving a box behind (a headroom cast from a floor, a cast along a wall) never meets it.
        const btVector3 from = pose.invXform(origin);
        btVector3 nearest = from;
        for (int i = 0; i < 3; ++i)
            nearest[i] = btClamped(from[i], -half[i], half[i]);
        if ((pose.getBasis().transpose() * direction).dot(from - nearest) >= 0.0f) return false;
        // A box the sphere's centre line misses even when grown by the radius on every side cannot be
        // touched either: the library's slab test settles that.
        const btVector3 grown =
            half + btVector3(radius, radius, radius) + btVector3(k_slack, k_slack, k_slack);
        btScalar fraction = 1.0f;
        btVector3 normal(0, 0, 0);
        return btRayAabb(from, pose.invXform(end), -grown, grown, fraction, normal);
    }

    void sweep_mesh(const btCollisionObject& object) {
        auto& mesh =
            *static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(object.getCollisionShape()));
        const btTransform from(btQuaternion::getIdentity(), origin);
        const btTransform to(btQuaternion::getIdentity(), end);
        const btTransform& pose = object.getWorldTransform();
        MeshSweep sweep(*shape, from, to, *this, object, mesh.getMargin());
        sweep.m_hitFraction = m_closestHitFraction;
        sweep.m_allowedPenetration = 0.0f;
        sweep.centre_local = pose.invXform(origin);
        sweep.direction_local = pose.getBasis().transpose() * direction;
        const btTransform rotation(pose.getBasis().transpose());
        btVector3 box_min, box_max;
        shape->getAabb(rotation, box_min, box_max);
        mesh.performConvexcast(&sweep, sweep.centre_local, pose.invXform(end), box_min, box_max);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = WorldImpl::collider_of(r.m_hitCollisionObject, child);
        if (!filter.accepts(collider)) return m_closestHitFraction;
        // A cast ignores what its sphere overlaps at the start. Meshes have no inside, so a triangle
        // touched at the very start is skipped by its zero travel instead.
        if (shape_overlaps_sphere(*collider, origin, radius)) return m_closestHitFraction;
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        const btVector3 normal =
            normal_in_world ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        fill_hit(hit, collider, from_bt(r.m_hitPointLocal), normal, r.m_hitFraction * length);
        if (hits.take(hit)) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Records whether a pair test found real overlap; the points themselves are not needed.
struct TouchResult final : btManifoldResult {
    bool touching = false;
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0.0f) touching = true;
    }
};

// Broadphase leaves whose bounds touch the probe's, gathered with a kept stack, then tested shape by
// shape (compound children one at a time: Bullet's compound pair test allocates its child lists).
struct LeafCollector final : btDbvt::ICollide {
    WorldImpl* impl = nullptr;
    QueryFilter filter;
    const btCollisionObjectWrapper* probe = nullptr;
    std::vector<Collider*>* found = nullptr;

    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* p = static_cast<const Participant*>(object->getUserPointer());
        if (!p || !filter.accepts_object(object)) return;
        if (p->collider) {
            test(*p->collider, object->getCollisionShape(), object, object->getWorldTransform(), -1);
            return;
        }
        const btCompoundShape& compound = *WorldImpl::runtime(*p->body).compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            test(*static_cast<Collider*>(compound.getChildShape(i)->getUserPointer()),
                 compound.getChildShape(i), object,
                 object->getWorldTransform() * compound.getChildTransform(i), i);
        }
    }

    void test(Collider& collider, const btCollisionShape* shape, const btCollisionObject* object,
              const btTransform& pose, int child) {
        if (!filter.accepts(&collider)) return;
        if (std::find(found->begin(), found->end(), &collider) != found->end()) return;
        const btCollisionObjectWrapper other(nullptr, shape, object, pose, -1, child);
        btCollisionDispatcher& dispatcher = *impl->dispatcher;
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(probe, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return;
        TouchResult result(probe, &other);
        algorithm->processCollision(probe, &other, impl->world->getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        if (result.touching) found->push_back(&collider);
    }
};

// Broadphase leaves whose volume touches a box, in the order Bullet's own ray walk meets them (both
// walk depth first, second child first, the moving set before the resting one).
struct LeafGatherer final : btDbvt::ICollide {
    std::span<const btDbvtNode*> out;
    int count = 0;
    bool overflow = false;

    void Process(const btDbvtNode* leaf) override {
        if (count < static_cast<int>(out.size())) {
            out[count++] = leaf;
        } else {
            overflow = true;
        }
    }
};

// The leaves of `root`'s tree that touch `box`, handed to `gatherer` in the order the library's own
// walk (`collideTV`) meets them. Both children of a node are tested together and the grandchildren
// of those that touch are fetched early: the library's walk reads one node at a time, and in a crowd
// each node it reads is a wait on memory.
void gather_touching_leaves(const btDbvtNode* root, const btDbvtVolume& box,
                            btAlignedObjectArray<const btDbvtNode*>& stack, LeafGatherer& gatherer) {
    if (!root || !Intersect(root->volume, box)) return;
    stack.resize(0);
    stack.push_back(root);
    do {
        const btDbvtNode* n = stack[stack.size() - 1];
        stack.pop_back();
        if (n->isleaf()) {
            gatherer.Process(n);
            continue;
        }
        const btDbvtNode* first = n->childs[0];
        const btDbvtNode* second = n->childs[1];
        const bool first_touches = Intersect(first->volume, box);
        const bool second_touches = Intersect(second->volume, box);
        // Pushed first, met last: the library's walk takes the second child's subtree first.
        for (const btDbvtNode* child : {first_touches ? first : nullptr, second_touches ? second : nullptr}) {
            if (!child) continue;
            if (child->isinternal()) {
                __builtin_prefetch(child->childs[0]);
                __builtin_prefetch(child->childs[1]);
            }
            stack.push_back(child);
        }
    } while (stack.size() > 0);
}

bool usable_direction(Vec3 direction, Vec3& unit) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}

float clip_distance(float max_distance) {
    if (std::isnan(max_distance)) return 0.0f;
    return std::min(max_distance, k_max_query_distance);
}

}  // namespace

// Room a memo keeps round the casts it was taken for: a walker leaves it after about half a second.
constexpr float k_memo_room = 0.75f;
constexpr float k_memo_room_up = 0.5f;

struct CastMemoAccess {
    // The body's broadphase entry while it has one collider, else null.
    static const void* lone_entry(const RigidBody& body) {
        const btBroadphaseProxy* entry = WorldImpl::proxy_of(body);
        return entry && WorldImpl::runtime(body).members.size() == 1 ? entry : nullptr;
    }
    static const void* own_entry(const WatchedBroadphase& broadphase, CastMemo& memo, const RigidBody& body) {
        if (memo.own_body_ != &body || memo.own_entry_version_ != broadphase.entries_version()) {
            memo.own_body_ = &body;
            memo.own_entry_ = lone_entry(body);
            memo.own_entry_version_ = broadphase.entries_version();
        }
        return memo.own_entry_;
    }

    // The resting leaves touching `all`, from the memo when it covers them, else from a walk of the
    // resting set for a room round them that the memo keeps.
    static void gather_resting(WatchedBroadphase& broadphase, btAlignedObjectArray<const btDbvtNode*>& stack,
                               CastMemo& memo, const btDbvtVolume& all, LeafGatherer& gatherer) {
        btDbvt& resting = broadphase.m_sets[1];
        const bool covered = memo.version_ == broadphase.resting_version() &&
                             btDbvtVolume::FromMM(to_bt(memo.min_), to_bt(memo.max_)).Contain(all);
        if (!covered) {
            // Walk the resting set once for a room round the casts, kept until they leave it.
            memo.version_ = 0;
            btVector3 lo = all.Mins() - btVector3(k_memo_room, k_memo_room_up, k_memo_room);
            btVector3 hi = all.Maxs() + btVector3(k_memo_room, k_memo_room_up, k_memo_room);
            std::array<const btDbvtNode*, CastMemo::k_capacity> kept;
            LeafGatherer room;
            room.out = kept;
            resting.collideTVNoStackAlloc(resting.m_root, btDbvtVolume::FromMM(lo, hi), stack, room);
            if (room.overflow) {
                resting.collideTVNoStackAlloc(resting.m_root, all, stack, gatherer);
                return;
            }
            memo.count_ = room.count;
            std::copy_n(kept.begin(), room.count, memo.leaves_.begin());
            memo.min_ = from_bt(lo);
            memo.max_ = from_bt(hi);
            memo.version_ = broadphase.resting_version();
        }
        // The kept leaves are in the order a walk of the unchanged set meets them.
        for (int i = 0; i < memo.count_; ++i) {
            const auto* leaf = static_cast<const btDbvtNode*>(memo.leaves_[static_cast<std::size_t>(i)]);
            if (Intersect(leaf->volume, all)) gatherer.Process(leaf);
        }
    }
};

}  // namespace detail

namespace {

detail::QueryFilter make_filter(const detail::WorldImpl& impl, const PhysicsSettings& settings,
                                std::optional<LayerMask> mask, QueryTriggers triggers) {
    detail::QueryFilter filter;
    filter.impl = &impl;
    filter.mask = mask ? *mask : settings.default_query_mask();
    filter.triggers = triggers == QueryTriggers::use_global ? settings.queries_hit_triggers
                                                            : triggers == QueryTriggers::collide;
    return filter;
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit,
                           std::optional<LayerMask> mask, QueryTriggers triggers) {
    Vec3 unit;
    const float length = detail::clip_distance(max_distance);
    if (!detail::usable_direction(direction, unit) || !(length > 0.0f)) return false;
    impl_->flush();
    detail::RayCallback cb;
    cb.filter = make_filter(*impl_, settings_, mask, triggers);
    cb.origin = origin;
    cb.direction = unit;
    cb.length = length;
    impl_->world->rayTest(detail::to_bt(origin), detail::to_bt(origin + unit * length), cb);
    if (!cb.hits.found) return false;
    hit = cb.hits.best;
    return true;
}

int PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::span<RaycastHit> hits,
                              std::optional<LayerMask> mask, QueryTriggers triggers) {
    Vec3 unit;
    const float length = detail::clip_distance(max_distance);
    if (hits.empty() || !detail::usable_direction(direction, unit) || !(length > 0.0f)) return 0;
    impl_->flush();
    detail::RayCallback cb;
    cb.filter = make_filter(*impl_, settings_, mask, triggers);
    cb.origin = origin;
    cb.direction = unit;
    cb.length = length;
    cb.hits.all = true;
    cb.hits.out = hits;
    impl_->world->rayTest(detail::to_bt(origin), detail::to_bt(origin + unit * length), cb);
    return cb.hits.count;
}

namespace {

int sweep(detail::WorldImpl& impl, detail::SweepCallback& cb, Vec3 origin, float radius, Vec3 unit,
          float length) {
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), detail::to_bt(origin));
    const btTransform to(btQuaternion::getIdentity(), detail::to_bt(origin + unit * length));
    cb.origin = detail::to_bt(origin);
    cb.end = detail::to_bt(origin + unit * length);
    cb.direction = detail::to_bt(unit);
    cb.radius = radius;
    cb.length = length;
    cb.shape = &sphere;
    impl.world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    return cb.hits.count;
}

}  // namespace

bool PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance, RaycastHit& hit,
                               std::optional<LayerMask> mask, QueryTriggers triggers) {
    Vec3 unit;
    const float length = detail::clip_distance(max_distance);
    if (!detail::usable_direction(direction, unit) || !(length > 0.0f) || !(radius >= 0.0f)) return false;
    impl_->flush();
    detail::SweepCallback cb;
    cb.filter = make_filter(*impl_, settings_, mask, triggers);
    sweep(*impl_, cb, origin, radius, unit, length);
    if (!cb.hits.found) return false;
    hit = cb.hits.best;
    return true;
}

int PhysicsWorld::sphere_cast_all(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                  std::span<RaycastHit> hits, std::optional<LayerMask> mask,
                                  QueryTriggers triggers) {
    Vec3 unit;
    const float length = detail::clip_distance(max_distance);
    if (hits.empty() || !detail::usable_direction(direction, unit) || !(length > 0.0f) || !(radius >= 0.0f))
        return 0;
    impl_->flush();
    detail::SweepCallback cb;
    cb.filter = make_filter(*impl_, settings_, mask, triggers);
    cb.hits.all = true;
    cb.hits.out = hits;
    return sweep(*impl_, cb, origin, radius, unit, length);
}

namespace {

// How many broadphase leaves a batch of casts may share; a crowded batch is asked query by query.
constexpr int k_batch_leaves = 64;
// Room round each cast's box, so the shared walk keeps every leaf Bullet's own walk would test.
constexpr float k_batch_slack = 1e-3f;

struct PreparedCast {
    bool usable = false;
    Vec3 unit{0.0f};
    float length = 0.0f;
    btDbvtVolume box;
};

PreparedCast prepare_cast(const CastQuery& query) {
    PreparedCast p;
    p.length = detail::clip_distance(query.max_distance);
    p.usable = detail::usable_direction(query.direction, p.unit) && p.length > 0.0f &&
               (!query.sphere || query.radius >= 0.0f);
    if (!p.usable) return p;
    const btVector3 from = detail::to_bt(query.origin);
    const btVector3 to = detail::to_bt(query.origin + p.unit * p.length);
    const float grow = (query.sphere ? query.radius : 0.0f) + k_batch_slack;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    p.box = btDbvtVolume::FromMM(lo - btVector3(grow, grow, grow), hi + btVector3(grow, grow, grow));
    return p;
}

// As Bullet's world queries visit each leaf their walk meets: a nearest hit at the very start ends the
// query, the callback picks what is tested, then `test` runs the library's single-object test.
// A body left out (`CastQuery::starts_inside`) is passed over by its broadphase entry
// (`left_out_entry`) before anything of it is read: its entry and library body would be two cache
// misses a cast.
template <class Callback, class Test>
void visit_cast_leaves(std::span<const btDbvtNode* const> leaves, const btDbvtVolume& box,
                       const void* left_out_entry, Callback& cb, Test&& test) {
    for (const btDbvtNode* leaf : leaves) {
        if (!Intersect(leaf->volume, box)) continue;
        if (cb.m_closestHitFraction == 0.0f) break;
        if (left_out_entry && leaf->data == left_out_entry) continue;
        auto* object =
            static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (!cb.needsCollision(object->getBroadphaseHandle())) continue;
        test(object);
    }
}

}  // namespace

void PhysicsWorld::cast_together(std::span<CastQuery> queries, CastMemo* memo) {
    std::array<PreparedCast, 8> prepared;
    std::array<const btDbvtNode*, k_batch_leaves> leaves;
    detail::LeafGatherer gatherer;
    gatherer.out = leaves;
    gatherer.overflow = queries.size() > prepared.size();
    if (!gatherer.overflow) {
        bool any = false;
        btDbvtVolume all = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
        for (std::size_t i = 0; i < queries.size(); ++i) {
            queries[i].found = false;
            prepared[i] = prepare_cast(queries[i]);
            if (!prepared[i].usable) continue;
            if (any) {
                Merge(all, prepared[i].box, all);
            } else {
                all = prepared[i].box;
            }
            any = true;
        }
        if (!any) return;
        impl_->flush();
        detail::WatchedBroadphase& broadphase = *impl_->broadphase;
        btDbvt& moving = broadphase.m_sets[0];
        detail::gather_touching_leaves(moving.m_root, all, impl_->query_stack, gatherer);
        if (memo) {
            detail::CastMemoAccess::gather_resting(broadphase, impl_->query_stack, *memo, all, gatherer);
        } else {
            btDbvt& resting = broadphase.m_sets[1];
            resting.collideTVNoStackAlloc(resting.m_root, all, impl_->query_stack, gatherer);
        }
    }
    if (gatherer.overflow) {
        // Too many to share one walk: each asks the world on its own, with the same answers.
        for (CastQuery& q : queries) {
            q.found = q.sphere ? sphere_cast(q.origin, q.radius, q.direction, q.max_distance, q.hit, q.mask,
                                             q.triggers)
                               : raycast(q.origin, q.direction, q.max_distance, q.hit, q.mask, q.triggers);
        }
        return;
    }
    detail::WorldImpl& w = *impl_;
    const std::span<const btDbvtNode* const> gathered(leaves.data(),
                                                      static_cast<std::size_t>(gatherer.count));
    // The entry of a body a cast starts inside, while the collider the caster vouches for is the
    // body's only one (triggers riding on it included); from the memo while nothing changed.
    const auto entry_left_out = [&](const CastQuery& q) -> const void* {
        if (!q.starts_inside) return nullptr;
        if (memo) return detail::CastMemoAccess::own_entry(*impl_->broadphase, *memo, *q.starts_inside);
        return detail::CastMemoAccess::lone_entry(*q.starts_inside);
    };
    for (std::size_t i = 0; i < queries.size(); ++i) {
        CastQuery& q = queries[i];
        const PreparedCast& p = prepared[i];
        if (!p.usable) continue;
        const btTransform from(btQuaternion::getIdentity(), detail::to_bt(q.origin));
        const btTransform to(btQuaternion::getIdentity(), detail::to_bt(q.origin + p.unit * p.length));
        if (q.sphere) {
            detail::SweepCallback cb;
            cb.filter = make_filter(w, settings_, q.mask, q.triggers);
            btSphereShape sphere(q.radius);
            cb.origin = from.getOrigin();
            cb.end = to.getOrigin();
            cb.direction = detail::to_bt(p.unit);
            cb.radius = q.radius;
            cb.length = p.length;
            cb.shape = &sphere;
            visit_cast_leaves(gathered, p.box, entry_left_out(q), cb, [&](btCollisionObject* object) {
                btCollisionWorld::objectQuerySingle(&sphere, from, to, object, object->getCollisionShape(),
                                                    object->getWorldTransform(), cb, 0.0f);
            });
            q.found = cb.hits.found;
            if (q.found) q.hit = cb.hits.best;
        } else {
            detail::RayCallback cb;
            cb.filter = make_filter(w, settings_, q.mask, q.triggers);
            cb.origin = q.origin;
            cb.direction = p.unit;
            cb.length = p.length;
            visit_cast_leaves(gathered, p.box, entry_left_out(q), cb, [&](btCollisionObject* object) {
                btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                                object->getWorldTransform(), cb);
            });
            q.found = cb.hits.found;
            if (q.found) q.hit = cb.hits.best;
        }
    }
}

int PhysicsWorld::overlap_sphere(Vec3 centre, float radius, std::span<Collider*> out,
                                 std::optional<LayerMask> mask, QueryTriggers triggers) {
    if (out.empty() || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
    impl_->flush();
    detail::WorldImpl& w = *impl_;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::to_bt(centre)));
    const btCollisionObjectWrapper probe_wrap(nullptr, &sphere, &probe, probe.getWorldTransform(), -1, -1);
    w.overlap_scratch.clear();
    detail::LeafCollector collector;
    collector.impl = &w;
    collector.filter = make_filter(w, settings_, mask, triggers);
    collector.probe = &probe_wrap;
    collector.found = &w.overlap_scratch;
    btVector3 min, max;
    sphere.getAabb(probe.getWorldTransform(), min, max);
    const btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    for (btDbvt& set : w.broadphase->m_sets)
        set.collideTVNoStackAlloc(set.m_root, volume, w.query_stack, collector);
    std::sort(w.overlap_scratch.begin(), w.overlap_scratch.end(),
              [](const Collider* a, const Collider* b) { return a->collider_id() < b->collider_id(); });
    const int count = static_cast<int>(std::min(w.overlap_scratch.size(), out.size()));
    std::copy_n(w.overlap_scratch.begin(), count, out.begin());
    return count;
}

}  // namespace platform
