#pragma once
// Project-wide physics settings: gravity, the layer collision matrix, the layers that queries skip
// unless asked for, and whether queries see trigger volumes.

#include <array>

#include "platform/core/layers.h"
#include "platform/math/types.h"

namespace platform {

// How one query treats trigger colliders.
enum class QueryTriggers { use_global, collide, ignore };

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s^2
    // Shots must meet volumes such as the cars' entry spheres, so triggers count unless a query opts out.
    bool queries_hit_triggers = true;
    // Layers (bits) that queries without an explicit mask leave out: path nodes and volumes.
    LayerMask not_queried_by_default = 0;
    // Row i: the layers that layer i collides with. Kept symmetric by set_layer_collision.
    std::array<LayerMask, k_layer_count> collision_matrix = filled_matrix();

    void set_layer_collision(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;
    LayerMask default_query_mask() const { return ~not_queried_by_default; }

private:
    static constexpr std::array<LayerMask, k_layer_count> filled_matrix() {
        std::array<LayerMask, k_layer_count> rows{};
        for (LayerMask& row : rows)
            row = k_all_layers;
        return rows;
    }
};

}  // namespace platform
