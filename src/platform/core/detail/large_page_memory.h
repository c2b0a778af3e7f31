#pragma once
// Memory for the blocks a scene keeps for its whole life (its objects and components, the physics
// library's small blocks), carved from 2 MiB regions the kernel is asked to back with large pages. A
// crowd's frame reads thousands of such blocks spread over megabytes; on small pages that is one
// address-translation entry per 4 KiB, and the translation cache runs out well before the data
// caches do.
//
// Regions are taken with the C allocator (so heap counters see them) and never given back: the
// callers keep what they were given on free lists of their own. Safe to call from any thread.

#include <cstddef>

namespace platform::detail {

// A block of `bytes` aligned to `alignment` (a power of two, at least 16 is given) that stays valid
// for the rest of the process; nullptr when the heap is exhausted.
void* take_large_page_memory(std::size_t bytes, std::size_t alignment = 16);

// A block of at least 256 KiB for one large thing (a library's pool), on regions of its own and given
// back with std::free; nullptr when the heap is exhausted.
void* take_large_page_region(std::size_t bytes);
constexpr std::size_t k_large_page_region_from = std::size_t{256} << 10;

}  // namespace platform::detail
