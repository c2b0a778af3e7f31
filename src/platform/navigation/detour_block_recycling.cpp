#include "platform/navigation/detail/detour_block_recycling.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace platform::detail {
namespace {

// Each block starts with a header naming its size class (or none for a large block); the caller's
// memory follows it, 16-byte aligned as malloc's is.
constexpr std::size_t k_header = 16;
constexpr std::size_t k_smallest = 64;
constexpr int k_class_count = 13;  // 64 B .. 256 KiB, doubling
constexpr int k_large = -1;

struct FreeBlock {
    FreeBlock* next;
};

static_assert(k_class_count == DetourBlockCounts::k_classes);
// Free blocks each list holds once a mesh is built, beyond what the mesh holds: more tiles rebuilt at
// once than ever before in the run then still find stock instead of touching the heap in the middle
// of play.
constexpr int k_spare[k_class_count] = {16, 16, 16, 16, 32, 32, 8, 2, 2, 0, 0, 0, 0};

std::mutex lists_mutex;
FreeBlock* free_lists[k_class_count] = {};
int free_counts[k_class_count] = {};
DetourBlockCounts counts;
bool installed_hook = false;

int class_of(std::size_t size) {
    std::size_t block = k_smallest;
    for (int i = 0; i < k_class_count; ++i, block *= 2) {
        if (size <= block) return i;
    }
    return k_large;
}

std::size_t class_size(int size_class) {
    return k_smallest << size_class;
}

void* fresh_block(int size_class, std::size_t size) {
    const std::size_t bytes = k_header + (size_class == k_large ? size : class_size(size_class));
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes));
    if (!raw) return nullptr;
    *reinterpret_cast<int*>(raw) = size_class;
    return raw + k_header;
}

void* allocate(std::size_t size, dtAllocHint) {
    const int size_class = class_of(size);
    if (size_class == k_large) return fresh_block(size_class, size);
    {
        const std::lock_guard lock(lists_mutex);
        DetourBlockCounts::Class& c = counts.classes[size_class];
        c.peak_in_use = std::max(c.peak_in_use, ++c.in_use);
        if (FreeBlock* block = free_lists[size_class]) {
            free_lists[size_class] = block->next;
            --free_counts[size_class];
            return block;
        }
        ++c.made;
    }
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
    auto* block = static_cast<FreeBlock*>(memory);
    const std::lock_guard lock(lists_mutex);
    --counts.classes[size_class].in_use;
    block->next = free_lists[size_class];
    free_lists[size_class] = block;
    ++free_counts[size_class];
}

void top_up_free_lists() {
    const std::lock_guard lock(lists_mutex);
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

void keep_spare_detour_blocks() {
    if (installed_hook) top_up_free_lists();
}

DetourBlockCounts detour_block_counts() {
    const std::lock_guard lock(lists_mutex);
    return counts;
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
