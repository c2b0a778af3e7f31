// Following the path: reaching nodes, steering at the next one (or at the player for police), and
// leaving the city when the camera is far.

#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/time.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "traffic/main_car_ai_script.h"

namespace traffic {

// A node index from the manager counts siblings, which an inactive node or a nested one can push
// past the list of active nodes: it is wrapped into the list, and a missing or empty path has none.
platform::Transform* main_car_ai_script::node_at(std::int32_t index) const {
    const Path_maker* ring = path.get();
    if (!ring) return nullptr;
    const int count = ring->node_count();
    if (count <= 0) return nullptr;
    int wrapped = index % count;
    if (wrapped < 0) wrapped += count;
    return ring->optimized_list_of_nodes[static_cast<std::size_t>(wrapped)].get();
}

void main_car_ai_script::Check_Waypoint_Distance() {
    if (check_player) return;
    if (const Path_maker* ring = path.get(); ring && ring->node_count() > 0) {
        const int count = ring->node_count();
        currentnode = ((currentnode % count) + count) % count;
        const platform::Transform* node = node_at(currentnode);
        if (node && platform::distance(transform().position(), node->position()) < k_waypoint_reached)
            currentnode = currentnode == count - 1 ? 0 : currentnode + 1;
    }
    const platform::Camera* view = cam.get();
    if (view && platform::distance(view->transform().position(), transform().position()) >
                    static_cast<float>(radius_to_destroy_vehicle))
        game_object().set_active(false);
}

void main_car_ai_script::steer_towards(platform::Vec3 world_point) {
    const platform::Vec3 local = transform().inverse_transform_point(world_point);
    const float length = platform::length(local);
    // Standing on the point gives no direction to steer by.
    const float wanted = length < platform::k_min_direction_length ? 0.0f : local.x / length;
    inputX = platform::smooth_step(inputX, wanted, steering * 0.2f * platform::delta_time());
}

void main_car_ai_script::Steer_Method_AI() {
    if (const platform::Transform* node = node_at(currentnode)) steer_towards(node->position());
}

void main_car_ai_script::Police_steer_method_ai() {
    if (const platform::Transform* player = target.get()) steer_towards(player->position());
}

}  // namespace traffic
