#pragma once
// Puts pooled characters on a ring path the way the population manager does, once they have started
// up and switched themselves off: at a node, `path_ref` = the ring, `currentnode` = the node's index,
// switched on, the shared spawn counter reset to 0 once it reaches 2. It places each character once,
// on its first frame, spreading them evenly round the ring.

#include <vector>

#include "ai/enemy_subscribe.h"
#include "platform/core/component.h"
#include "traffic/path_maker.h"

namespace ai {

class PoolPlacement : public platform::Behaviour {
    BOROUGH_COMPONENT(PoolPlacement)
public:
    std::vector<platform::Ref<EnemySubscribe>> characters;
    platform::Ref<traffic::Path_maker> ring;
    float ground_height = 0.0f;  // m, where the feet go below a node
    bool placed = false;

    void update() override;

    static void declare(auto& t) {
        t.field("characters", &PoolPlacement::characters);
        t.field("ring", &PoolPlacement::ring);
        t.field("ground_height", &PoolPlacement::ground_height);
        t.field("placed", &PoolPlacement::placed);
    }
};

}  // namespace ai
