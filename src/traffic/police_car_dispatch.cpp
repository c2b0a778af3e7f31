#include "traffic/police_car_dispatch.h"

#include <span>

#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "traffic/ai_manager.h"
#include "traffic/path_maker.h"

namespace traffic {
namespace {

constexpr float k_eye_height = 1.0f;  // m above the node and the player's feet for the sight line

// How straight the lane at `node` runs towards `target`: the cosine of the angle between them. A lane
// running away would meet its oncoming traffic head on: a traffic car stops for the police car in
// front of it and the police car for the traffic car, for good, too far off for its officer to get
// out. The straighter the lane runs at the player, the likelier it is their own street, where the car
// comes all the way. A node outside a path has no lane to go against and counts as straight.
float lane_alignment(const platform::Transform& node, platform::Vec3 target) {
    const platform::Transform* ring = node.parent();
    const Path_maker* path = ring ? ring->game_object().get_component<Path_maker>() : nullptr;
    const platform::Transform* next =
        path && path->node_count() >= 2 ? path->node(node.sibling_index() + 1) : nullptr;
    if (!next) return 1.0f;
    platform::Vec3 lane = next->position() - node.position();
    platform::Vec3 towards = target - node.position();
    lane.y = towards.y = 0.0f;
    const float lengths = platform::length(lane) * platform::length(towards);
    return lengths > 0.0f ? platform::dot(lane, towards) / lengths : 1.0f;
}

}  // namespace

void police_car_dispatch::start() {
    if (!player) player = platform::find_with_tag("Player");
    invoke_repeating("dispatch", check_every, check_every);
}

void police_car_dispatch::dispatch() {
    if (static_cast<std::int32_t>(AI_Manager::police_star) < stars_needed) return;
    const platform::GameObject* chased = player.get();
    if (!chased) return;
    platform::GameObject* next = nullptr;
    for (const platform::Ref<platform::GameObject>& entry : police_cars) {
        platform::GameObject* car = entry.get();
        if (!car) continue;              // came out already and was destroyed
        if (car->active_self()) return;  // one chase at a time
        if (!next) next = car;
    }
    if (!next) return;

    const platform::Vec3 target = chased->transform().position();
    const int count = platform::overlap_sphere(target, farthest, std::span<platform::Collider*>(found_),
                                               node_mask, platform::QueryTriggers::collide);
    const platform::Transform* best = nullptr;
    float best_alignment = 0.0f;  // lanes at right angles or running away never
    for (int i = 0; i < count; ++i) {
        const platform::Collider* node = found_[static_cast<std::size_t>(i)];
        if (!node) continue;
        const platform::Vec3 at = node->transform().position();
        if (platform::distance(at, target) < nearest) continue;
        const float alignment = lane_alignment(node->transform(), target);
        if (alignment <= best_alignment) continue;
        const platform::Vec3 eye = at + platform::Vec3(0.0f, k_eye_height, 0.0f);
        const platform::Vec3 to = target + platform::Vec3(0.0f, k_eye_height, 0.0f) - eye;
        platform::RaycastHit hit;
        if (platform::raycast(eye, to, platform::length(to) - 2.0f, hit, sight_mask)) continue;
        best = &node->transform();
        best_alignment = alignment;
    }
    if (!best) return;
    const platform::Vec3 at = best->position();
    platform::Vec3 facing = target - at;
    facing.y = 0.0f;
    next->transform().set_position_and_rotation(at, platform::look_rotation_or(facing, platform::k_identity));
    next->set_active(true);
}

}  // namespace traffic
