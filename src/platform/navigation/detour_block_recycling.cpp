#include "platform/navigation/detail/detour_block_recycling.h"

#include <DetourAlloc.h>

#include <mutex>

namespace platform::detail {
namespace {

// 64 B up to 256 KiB. The spare stock covers more tiles rebuilt at once than ever before in the run.
// The mesh build allocates on worker threads too, hence the lock.
constinit SizeClassBlockPool<DetourBlockCounts::k_classes, 64, std::mutex, LargePageBlocks> pool(
    {16, 16, 16, 16, 32, 32, 8, 2, 2, 0, 0, 0, 0});
constinit bool installed_hook = false;

[[maybe_unused]] void* allocate(std::size_t size, dtAllocHint) {
    return pool.allocate(size);
}

[[maybe_unused]] void release(void* memory) {
    pool.release(memory);
}

}  // namespace

void keep_spare_detour_blocks() {
    if (installed_hook) pool.top_up();
}

DetourBlockCounts detour_block_counts() {
    return pool.counts();
}

void install_detour_block_recycling() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        dtAllocSetCustom(allocate, release);
        installed_hook = true;
        return true;
    }();
    (void)installed;
#endif
}

}  // namespace platform::detail
