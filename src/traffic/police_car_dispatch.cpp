#include "traffic/police_car_dispatch.h"

#include <span>

#include "platform/core/world.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "traffic/ai_manager.h"

namespace traffic {
namespace {

constexpr float k_eye_height = 1.0f;  // m above the node and the player's feet for the sight line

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
    for (int i = 0; i < count; ++i) {
        const platform::Collider* node = found_[static_cast<std::size_t>(i)];
        if (!node) continue;
        const platform::Vec3 at = node->transform().position();
        const float d = platform::distance(at, target);
        if (d < nearest) continue;
        const platform::Vec3 eye = at + platform::Vec3(0.0f, k_eye_height, 0.0f);
        const platform::Vec3 to = target + platform::Vec3(0.0f, k_eye_height, 0.0f) - eye;
        platform::RaycastHit hit;
        if (platform::raycast(eye, to, platform::length(to) - 2.0f, hit, sight_mask)) continue;
        platform::Vec3 facing = target - at;
        facing.y = 0.0f;
        next->transform().set_position_and_rotation(at,
                                                    platform::look_rotation_or(facing, platform::k_identity));
        next->set_active(true);
        return;
    }
}

}  // namespace traffic
