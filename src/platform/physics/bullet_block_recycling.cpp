#include "platform/physics/detail/bullet_block_recycling.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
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
static_assert(k_class_count == BulletBlockCounts::k_classes);
// Free blocks each list holds once a scene has loaded, beyond what the scene holds: more pairs
// touching at once than ever before in the run (a crowd meeting a car) then still find stock instead
// of touching the heap in the middle of play.
constexpr int k_spare[k_class_count] = {256, 64, 64, 32, 16, 16, 4, 4};

struct FreeBlock {
    FreeBlock* next;
};

// Bullet runs on the main thread only.
FreeBlock* free_lists[k_class_count] = {};
int free_counts[k_class_count] = {};
BulletBlockCounts counts;
bool installed_hook = false;

int class_of(std::size_t size) {
    for (int i = 0; i < k_class_count; ++i) {
        if (size <= k_class_sizes[i]) return i;
    }
    return k_large;
}

void* fresh_block(int size_class, std::size_t size) {
    const std::size_t bytes = k_header + (size_class == k_large ? size : k_class_sizes[size_class]);
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes));
    if (!raw) return nullptr;
    *reinterpret_cast<int*>(raw) = size_class;
    return raw + k_header;
}

void* allocate(std::size_t size) {
    const int size_class = class_of(size);
    if (size_class == k_large) return fresh_block(size_class, size);
    ++counts.small_blocks;
    BulletBlockCounts::Class& c = counts.classes[size_class];
    c.peak_in_use = std::max(c.peak_in_use, ++c.in_use);
    if (FreeBlock* block = free_lists[size_class]) {
        free_lists[size_class] = block->next;
        --free_counts[size_class];
        ++counts.recycled;
        return block;
    }
    ++c.made;
    return fresh_block(size_class, size);
}

void release(void* memory) {
    if (!memory) return;
    unsigned char* raw = static_cast<unsigned char*>(memory) - k_header;
    const int size_class = *reinterpret_cast<int*>(raw);
    if (size_class == k_large) {
        std::free(raw);
        return;
    }
    --counts.classes[size_class].in_use;
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = free_lists[size_class];
    free_lists[size_class] = block;
    ++free_counts[size_class];
}

void top_up_free_lists() {
    for (int size_class = 0; size_class < k_class_count; ++size_class) {
        while (free_counts[size_class] < k_spare[size_class]) {
            void* memory = fresh_block(size_class, 0);
            if (!memory) return;
            ++counts.classes[size_class].made;
            auto* block = static_cast<FreeBlock*>(memory);
            block->next = free_lists[size_class];
            free_lists[size_class] = block;
            ++free_counts[size_class];
        }
    }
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
    if (installed_hook) top_up_free_lists();
}

BulletBlockCounts bullet_block_counts() {
    return counts;
}

}  // namespace platform::detail
