#include "platform/physics/detail/bullet_block_recycling.h"

#include <LinearMath/btAlignedAllocator.h>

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
constinit SizeClassBlockPool<BulletBlockCounts::k_classes, 32, NoLock> pool({1024, 256, 256, 128, 32, 512, 16,
                                                                             8});
constinit bool installed_hook = false;

[[maybe_unused]] void* allocate(std::size_t size) {
    return pool.allocate(size);
}

[[maybe_unused]] void release(void* memory) {
    pool.release(memory);
}

}  // namespace

void install_bullet_block_recycling() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        btAlignedAllocSetCustom(allocate, release);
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
