#pragma once
// Detour allocates a tile's mesh data afresh every time the tile cache rebuilds a tile (an obstacle
// placed, moved or removed) and frees the old tile's, so a moving obstacle (the player on foot, a car)
// touched the heap whenever it settled. Detour's allocator hook is pointed at size-class free lists
// that keep freed blocks for the next tile; blocks above 256 KiB go straight to the heap.

#include "platform/core/detail/size_class_block_pool.h"

namespace platform::detail {

// Installs the recycling hook once per process (Detour's hook is process-wide). Thread safe: the mesh
// build allocates on its worker threads while a scene loads. Not installed under AddressSanitizer,
// which must see every block to catch misuse.
void install_detour_block_recycling();

// Tops each size class's free list up to its spare stock (called when a mesh has been built, so the
// stock comes on top of what the mesh holds). Does nothing without the hook.
void keep_spare_detour_blocks();

// Per size class (64 B to 256 KiB, doubling): blocks taken from the heap, held now, most held at once.
using DetourBlockCounts = BlockPoolCounts<13>;
DetourBlockCounts detour_block_counts();

}  // namespace platform::detail
