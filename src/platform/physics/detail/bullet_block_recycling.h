#pragma once
// Bullet allocates a few small blocks for every new pair of touching objects (the compound pair's
// child and manifold lists) and frees them when the pair ends, so a character walking over new ground
// would touch the heap every few frames. Bullet's allocator hook is pointed at size-class free lists
// that keep freed small blocks for the next pair; larger blocks go straight to the heap.

#include "platform/core/detail/size_class_block_pool.h"

namespace platform::detail {

// Installs the recycling hook once per process (Bullet's hook is process-wide). Not installed under
// AddressSanitizer, which must see every block to catch misuse.
void install_bullet_block_recycling();

// Tops each size class's free list up to its spare stock (called when a scene has loaded, so the
// stock comes on top of what the scene holds). Does nothing without the hook.
void keep_spare_bullet_blocks();

// Per size class (32 B to 4 KiB, doubling): blocks taken from the heap, held now, most held at once.
using BulletBlockCounts = BlockPoolCounts<8>;
BulletBlockCounts bullet_block_counts();

}  // namespace platform::detail
