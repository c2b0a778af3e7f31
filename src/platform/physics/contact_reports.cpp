// Trigger and collision reports: after each step the touching collider pairs are read from Bullet's
// contact manifolds, compared with the previous step's, and the differences delivered.
//
// Exit on leaving: when a collider of an overlapping trigger pair is disabled, its object deactivated
// or destroyed, both sides hear on_trigger_exit inside that call, while the collider still exists.
// Counters of "what is inside" (the theft zone, the drive button) then never keep a stale entry.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/detail/world_impl.h"

namespace platform::detail {
namespace {

// Bullet keeps contact points up to 2 cm apart; closer than 1 cm counts as touching for collisions.
// Triggers need real overlap.
constexpr float k_touch_distance = 0.01f;

std::uint64_t pair_key(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.collider_id();
    const std::uint64_t y = b.collider_id();
    return x < y ? (x << 32) | (y & 0xFFFFFFFFu) : (y << 32) | (x & 0xFFFFFFFFu);
}

template <class Call>
void for_each_receiver(Collider& collider, Call&& call) {
    GameObject* first = &collider.game_object();
    RigidBody* body = collider.attached_rigid_body();
    GameObject* second = body ? &body->game_object() : nullptr;
    if (second == first) second = nullptr;
    for (GameObject* object : {first, second}) {
        if (!object) continue;
        // By index and re-reading the size: a callback may add components.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            auto* behaviour = dynamic_cast<Behaviour*>(object->components()[i].get());
            if (behaviour && behaviour->is_active_and_enabled()) call(*behaviour);
        }
    }
}

Vec3 body_velocity(const Collider& collider) {
    const RigidBody* body = collider.attached_rigid_body();
    return body ? body->velocity() : Vec3(0.0f);
}

}  // namespace

void WorldImpl::gather_pairs() {
    scratch_pairs.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* c0 = collider_of(m->getBody0(), p.m_index0);
            Collider* c1 = collider_of(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->is_trigger() || c1->is_trigger();
            const float distance = p.getDistance();
            if (trigger ? distance >= 0.0f : distance > k_touch_distance) continue;
            PairRecord& r = scratch_pairs.emplace_back();
            r.key = pair_key(*c0, *c1);
            r.trigger = trigger;
            r.contact_count = 1;
            const bool c0_first = c0->collider_id() < c1->collider_id();
            r.a = c0_first ? c0 : c1;
            r.b = c0_first ? c1 : c0;
            const Vec3 on0 = from_bt(p.getPositionWorldOnA());
            const Vec3 on1 = from_bt(p.getPositionWorldOnB());
            const Vec3 normal_1_to_0 = from_bt(p.m_normalWorldOnB);
            r.contacts[0] = c0_first ? RawContact{on0, on1, normal_1_to_0, distance}
                                     : RawContact{on1, on0, -normal_1_to_0, distance};
        }
    }
    std::sort(scratch_pairs.begin(), scratch_pairs.end(),
              [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
    // Merge the points of one pair (several manifolds or points) into one record.
    std::size_t out = 0;
    for (std::size_t i = 0; i < scratch_pairs.size(); ++i) {
        if (out > 0 && scratch_pairs[out - 1].key == scratch_pairs[i].key) {
            PairRecord& r = scratch_pairs[out - 1];
            if (r.contact_count < Collision::k_max_contacts)
                r.contacts[r.contact_count++] = scratch_pairs[i].contacts[0];
            continue;
        }
        if (out != i) scratch_pairs[out] = scratch_pairs[i];
        ++out;
    }
    scratch_pairs.resize(out);
}

void WorldImpl::diff_pairs() {
    events.clear();
    const auto emit = [this](PendingEvent::Kind kind, const PairRecord& r) {
        PendingEvent& e = events.emplace_back();
        e.kind = kind;
        e.key = r.key;
        e.a = r.a;
        e.b = r.b;
        e.contact_count = r.contact_count;
        for (int i = 0; i < r.contact_count; ++i)
            e.contacts[i] = r.contacts[i];
    };
    const auto enter_kind = [](const PairRecord& r) {
        return r.trigger ? PendingEvent::Kind::trigger_enter : PendingEvent::Kind::collision_enter;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < pairs.size() || j < scratch_pairs.size()) {
        if (j >= scratch_pairs.size() || (i < pairs.size() && pairs[i].key < scratch_pairs[j].key)) {
            if (pairs[i].trigger && pairs[i].announced) emit(PendingEvent::Kind::trigger_exit, pairs[i]);
            ++i;
        } else if (i >= pairs.size() || scratch_pairs[j].key < pairs[i].key) {
            emit(enter_kind(scratch_pairs[j]), scratch_pairs[j]);
            ++j;
        } else {
            scratch_pairs[j].announced = pairs[i].announced;
            if (!pairs[i].announced) emit(enter_kind(scratch_pairs[j]), scratch_pairs[j]);
            ++i;
            ++j;
        }
    }
    pairs.swap(scratch_pairs);
}

PairRecord* WorldImpl::find_pair(std::uint64_t key) {
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                     [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

void WorldImpl::dispatch_events() {
    if (unloading) return;
    ++dispatch_depth;
    // Callbacks may disable colliders (their exits are delivered at once, and their pending enters
    // dropped) but never add events to this list: it is walked by index all the same.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PendingEvent event = events[i];
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        if (!a || !b) continue;
        switch (event.kind) {
            case PendingEvent::Kind::trigger_enter:
            case PendingEvent::Kind::collision_enter: {
                PairRecord* record = find_pair(event.key);
                if (!record) continue;  // one side left during an earlier callback of this step
                record->announced = true;
                const bool trigger = event.kind == PendingEvent::Kind::trigger_enter;
                if (trigger) {
                    deliver_trigger(*a, *b, true);
                } else {
                    deliver_collision(*a, *b, event, true);
                }
                if (!find_pair(event.key)) continue;
                if (trigger) {
                    deliver_trigger(*b, *a, true);
                } else {
                    deliver_collision(*b, *a, event, false);
                }
                break;
            }
            case PendingEvent::Kind::trigger_exit:
                deliver_trigger(*a, *b, false);
                deliver_trigger(*b, *a, false);
                break;
        }
    }
    --dispatch_depth;
    events.clear();
}

void WorldImpl::collider_leaving(Collider& collider) {
    for (std::size_t i = 0; i < pairs.size();) {
        if (pairs[i].a != &collider && pairs[i].b != &collider) {
            ++i;
            continue;
        }
        const PairRecord record = pairs[i];
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
        if (!record.trigger || !record.announced || unloading) continue;
        Collider& other = record.a == &collider ? *record.b : *record.a;
        deliver_trigger(other, collider, false);
        deliver_trigger(collider, other, false);
        i = 0;  // callbacks may have removed other records
    }
}

void WorldImpl::deliver_trigger(Collider& receiver, Collider& other, bool enter) {
    for_each_receiver(receiver, [&](Behaviour& b) {
        if (enter) {
            b.on_trigger_enter(other);
        } else {
            b.on_trigger_exit(other);
        }
    });
}

void WorldImpl::deliver_collision(Collider& receiver, Collider& other, const PendingEvent& event,
                                  bool receiver_is_a) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attached_rigid_body();
    collision.relative_velocity = body_velocity(receiver) - body_velocity(other);
    if (const RigidBody* body = collision.rigidbody; body && body->runtime_)
        collision.impact_velocity = body->runtime_->recent_velocity;
    collision.contact_count = event.contact_count;
    for (int i = 0; i < event.contact_count; ++i) {
        const RawContact& raw = event.contacts[i];
        ContactPoint& point = collision.contacts[i];
        point.point = receiver_is_a ? raw.on_b : raw.on_a;
        point.normal = receiver_is_a ? raw.normal_b_to_a : -raw.normal_b_to_a;
        point.separation = raw.separation;
        point.this_collider = &receiver;
        point.other_collider = &other;
    }
    for_each_receiver(receiver, [&](Behaviour& b) { b.on_collision_enter(collision); });
}

}  // namespace platform::detail
