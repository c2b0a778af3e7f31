/*
 * Keeps layer pairs as bits in both layers' rows, so a lookup reads one row.
 */
#include "platform/physics/physics_settings.h"

namespace platform {

void PhysicsSettings::set_layer_collision(int a, int b, bool collide) {
    if (a < 0 || a >= k_layer_count || b < 0 || b >= k_layer_count) return;
    const LayerMask bit_a = LayerMask{1} << a;
    const LayerMask bit_b = LayerMask{1} << b;
    if (collide) {
        collision_matrix[a] |= bit_b;
        collision_matrix[b] |= bit_a;
    } else {
        // Pair (1, 3) clears bit 3 of row 1, then bit 1 of row 3.
        collision_matrix[a] &= ~bit_b;
        collision_matrix[b] &= ~bit_a;
    }
}

bool PhysicsSettings::layers_collide(int a, int b) const {
    // Out-of-range layers collide with nothing.
    if (a < 0 || a >= k_layer_count || b < 0 || b >= k_layer_count) return false;
    return (collision_matrix[a] >> b) & 1u;
}

}  // namespace platform
