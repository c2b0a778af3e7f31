#include "platform/physics/detail/bullet_block_recycling.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>

namespace platform::detail {
namespace {

// Each block starts with a header naming its size class (or none for a large block); the caller's
// memory follows it, 16-byte aligned as malloc's is.
constexpr std::size_t k_header = 16;
// Up to 4 KiB: the pair caches two touching compound bodies make grow past 256 bytes.
constexpr std::size_t k_class_sizes[] = {32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr int k_class_count = 8;
constexpr int k_large = -1;

struct FreeBlock {
    FreeBlock* next;
};

// Bullet runs on the main thread only.
FreeBlock* free_lists[k_class_count] = {};
BulletBlockCounts counts;

int class_of(std::size_t size) {
    for (int i = 0; i < k_class_count; ++i) {
        if (size <= k_class_sizes[i]) return i;
    }
    return k_large;
}

void* allocate(std::size_t size) {
    const int size_class = class_of(size);
    if (size_class != k_large) {
        ++counts.small_blocks;
        if (FreeBlock* block = free_lists[size_class]) {
            free_lists[size_class] = block->next;
            ++counts.recycled;
            return block;
        }
    }
    const std::size_t bytes = k_header + (size_class == k_large ? size : k_class_sizes[size_class]);
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes));
    if (!raw) return nullptr;
    *reinterpret_cast<int*>(raw) = size_class;
    return raw + k_header;
}

void release(void* memory) {
    if (!memory) return;
    unsigned char* raw = static_cast<unsigned char*>(memory) - k_header;
    const int size_class = *reinterpret_cast<int*>(raw);
    if (size_class == k_large) {
        std::free(raw);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = free_lists[size_class];
    free_lists[size_class] = block;
}

}  // namespace

void install_bullet_block_recycling() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        btAlignedAllocSetCustom(allocate, release);
        return true;
    }();
    (void)installed;
#endif
}

BulletBlockCounts bullet_block_counts() {
    return counts;
}

}  // namespace platform::detail
