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

// Tops each size class's free list up to its spare stock (called when a scene has loaded, so the
// stock comes on top of what the scene holds). Does nothing without the hook.
void keep_spare_bullet_blocks();

// Small blocks Bullet asked for so far, and how many of them came from the free lists.
struct BulletBlockCounts {
    std::uint64_t small_blocks = 0;
    std::uint64_t recycled = 0;
    // Per size class (32 B to 4 KiB, doubling): blocks taken from the heap (the stock included),
    // blocks Bullet holds now, and the most it held at once.
    static constexpr int k_classes = 8;
    struct Class {
        std::int64_t made = 0;
        std::int64_t in_use = 0;
        std::int64_t peak_in_use = 0;
    };
    Class classes[k_classes] = {};
};
BulletBlockCounts bullet_block_counts();

}  // namespace platform::detail
