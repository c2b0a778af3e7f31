#pragma once
// Bullet allocates a few small blocks for every new pair of touching objects (the compound pair's
// child and manifold lists) and frees them when the pair ends, so a character walking over new ground
// would touch the heap every few frames. Bullet's allocator hook is pointed at size-class free lists
// that keep freed small blocks for the next pair; larger blocks go straight to the heap.

#include <cstdint>

namespace platform::detail {

// Installs the recycling hook once per process (Bullet's hook is process-wide). Not installed under
// AddressSanitizer, which must see every block to catch misuse.
void install_bullet_block_recycling();

// Small blocks Bullet asked for so far, and how many of them came from the free lists.
struct BulletBlockCounts {
    std::uint64_t small_blocks = 0;
    std::uint64_t recycled = 0;
};
BulletBlockCounts bullet_block_counts();

}  // namespace platform::detail
