#include "platform/physics/detail/bullet_block_recycling.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>

namespace platform::detail {
namespace {

// 32 B up to 4 KiB: the pair caches two touching compound bodies make grow past 256 bytes. The spare
// stock covers more pairs touching at once than ever before in the run (a crowd meeting a car) and
// the child lists and collision algorithms of ragdolls falling for the first time together: in ten
// minutes of the city at full population, one such burst took 285 blocks of 32 B, 115 of 64 B, 62 of
// 128 B and 11 of 1 KiB beyond everything held before. The 1 KiB class also takes the joints a pooled
// character makes at its first switch-on (a dozen each) and the contact manifolds beyond the
// library's own pool of 4096, which a city street at full population passes at times. About 700 KiB.
// Bullet runs on the main thread only.
constinit SizeClassBlockPool<BulletBlockCounts::k_classes, 32, NoLock, LargePageBlocks> pool({1024, 256, 256,
                                                                                              128, 32, 512,
                                                                                              16, 8});
constinit bool installed_hook = false;

[[maybe_unused]] void* allocate(std::size_t size) {
    return pool.allocate(size);
}

[[maybe_unused]] void release(void* memory) {
    pool.release(memory);
}

// Bullet's own aligned path adds a pointer and the alignment to every request, which lifted most of
// its objects into the next size class (a tree node of 56 B took a 128 B block): its blocks are
// 16-byte aligned already. A wider alignment, which Bullet does not ask for, is served from a larger
// block with a marker and the block's start just ahead of the aligned memory.
constexpr int k_realigned = 0x5eed;

[[maybe_unused]] void* allocate_aligned(std::size_t size, int alignment) {
    if (alignment <= 16) return pool.allocate(size);
    const auto align = static_cast<std::size_t>(alignment);
    auto* raw = static_cast<unsigned char*>(pool.allocate(size + align + 16));
    if (!raw) return nullptr;
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + 16 + align - 1) / align * align;
    auto* aligned = reinterpret_cast<unsigned char*>(at);
    *reinterpret_cast<int*>(aligned - 16) = k_realigned;
    *reinterpret_cast<void**>(aligned - 8) = raw;
    return aligned;
}

[[maybe_unused]] void release_aligned(void* memory) {
    if (!memory) return;
    auto* block = static_cast<unsigned char*>(memory);
    if (*reinterpret_cast<int*>(block - 16) == k_realigned) {
        pool.release(*reinterpret_cast<void**>(block - 8));
        return;
    }
    pool.release(memory);
}

}  // namespace

void install_bullet_block_recycling() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        btAlignedAllocSetCustom(allocate, release);
        btAlignedAllocSetCustomAligned(allocate_aligned, release_aligned);
        installed_hook = true;
        return true;
    }();
    (void)installed;
#endif
}

void keep_spare_bullet_blocks() {
    if (installed_hook) pool.top_up();
}

BulletBlockCounts bullet_block_counts() {
    return pool.counts();
}

}  // namespace platform::detail
