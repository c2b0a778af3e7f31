#include "platform/navigation/detail/detour_block_recycling.h"

#include <DetourAlloc.h>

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

std::mutex lists_mutex;
FreeBlock* free_lists[k_class_count] = {};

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

void* allocate(std::size_t size, dtAllocHint) {
    const int size_class = class_of(size);
    if (size_class != k_large) {
        const std::lock_guard lock(lists_mutex);
        if (FreeBlock* block = free_lists[size_class]) {
            free_lists[size_class] = block->next;
            return block;
        }
    }
    const std::size_t bytes = k_header + (size_class == k_large ? size : class_size(size_class));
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
    const std::lock_guard lock(lists_mutex);
    block->next = free_lists[size_class];
    free_lists[size_class] = block;
}

}  // namespace

void install_detour_block_recycling() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        dtAllocSetCustom(allocate, release);
        return true;
    }();
    (void)installed;
#endif
}

}  // namespace platform::detail
