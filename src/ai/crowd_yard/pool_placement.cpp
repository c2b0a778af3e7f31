/*
 * Spreads the listed characters over the ring's nodes in a single update and then goes idle.
 */
#include "ai/crowd_yard/pool_placement.h"

#include "traffic/ai_manager.h"

namespace ai {

void PoolPlacement::update() {
    if (placed) return;
    // Set before the checks, so an empty ring is not tried again on later frames.
    placed = true;
    traffic::Path_maker* path = ring.get();
    const int nodes = path ? path->node_count() : 0;
    const int count = static_cast<int>(characters.size());
    if (nodes == 0) return;
    for (int i = 0; i < count; ++i) {
        EnemySubscribe* brain = characters[static_cast<std::size_t>(i)].get();
        if (!brain) continue;
        // Multiplying before dividing keeps the spread even: 10 characters on 24 nodes get 0, 2,
        // 4, 7, 9 and so on.
        const int index = i * nodes / count;
        const platform::Transform* node = path->node(index);
        if (!node) continue;
        platform::Vec3 at = node->position();
        at.y = ground_height;
        brain->transform().set_position(at);
        brain->path_ref = &path->transform();
        brain->currentnode = index;
        // Switched on only once its position, path and node are set.
        brain->game_object().set_active(true);
        if (traffic::AI_Manager::count >= 2) traffic::AI_Manager::count = 0;
    }
}

}  // namespace ai
