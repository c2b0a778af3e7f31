#pragma once
// Size-class free lists behind a library's allocator hook: freed small blocks wait on the list of
// their class for the next request of that size, so a library that allocates and frees the same
// shapes over and over (contact pairs, rebuilt mesh tiles) stops touching the heap once warm. Classes
// double from `Smallest`; larger blocks go straight to the heap. `Mutex` guards the lists for a
// library that allocates on worker threads; `NoLock` serves one that stays on the main thread.
// `Source` gives the blocks of the classes, which are never given back: `HeapBlocks` takes them from
// the C allocator, `LargePageBlocks` from large-page memory, which also holds its large blocks of
// 256 KiB and more (a library's own pools) on regions of their own.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/core/detail/large_page_memory.h"

namespace platform::detail {

// `take` gives a size class's block (kept for good), `take_large` a large one (given back with
// std::free).
struct HeapBlocks {
    static void* take(std::size_t bytes) { return std::malloc(bytes); }
    static void* take_large(std::size_t bytes) { return std::malloc(bytes); }
};

struct LargePageBlocks {
    static void* take(std::size_t bytes) { return take_large_page_memory(bytes); }
    static void* take_large(std::size_t bytes) {
        return bytes >= k_large_page_region_from ? take_large_page_region(bytes) : std::malloc(bytes);
    }
};

struct NoLock {
    void lock() {}
    void unlock() {}
};

// Per size class: blocks taken from the heap (the spare stock included), blocks the library holds
// now, and the most it held at once.
template <int Count>
struct BlockPoolCounts {
    static constexpr int k_classes = Count;
    struct Class {
        std::int64_t made = 0;
        std::int64_t in_use = 0;
        std::int64_t peak_in_use = 0;
    };
    Class classes[Count] = {};
};

template <int Count, std::size_t Smallest, class Mutex, class Source = HeapBlocks>
class SizeClassBlockPool {
public:
    // `spare`: free blocks each list is topped up to by top_up(), beyond what the library holds.
    explicit constexpr SizeClassBlockPool(const std::array<int, Count>& spare) : spare_(spare) {}

    void* allocate(std::size_t size) {
        const int size_class = class_of(size);
        if (size_class == k_large) return fresh_block(size_class, size);
        {
            const std::lock_guard lock(mutex_);
            auto& c = counts_.classes[size_class];
            c.peak_in_use = std::max(c.peak_in_use, ++c.in_use);
            if (FreeBlock* block = free_lists_[size_class]) {
                free_lists_[size_class] = block->next;
                --free_counts_[size_class];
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
        const std::lock_guard lock(mutex_);
        --counts_.classes[size_class].in_use;
        push(size_class, memory);
    }

    // Tops each list up to its spare stock: more of a kind at once than ever before in the run then
    // still finds stock instead of touching the heap in the middle of play.
    void top_up() {
        const std::lock_guard lock(mutex_);
        for (int size_class = 0; size_class < Count; ++size_class) {
            while (free_counts_[size_class] < spare_[size_class]) {
                void* memory = fresh_block(size_class, 0);
                if (!memory) return;
                ++counts_.classes[size_class].made;
                push(size_class, memory);
            }
        }
    }

    BlockPoolCounts<Count> counts() {
        const std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    // Each block starts with a header naming its size class (or none for a large block); the
    // caller's memory follows it, 16-byte aligned as malloc's is.
    static constexpr std::size_t k_header = 16;
    static constexpr int k_large = -1;

    struct FreeBlock {
        FreeBlock* next;
    };

    static int class_of(std::size_t size) {
        std::size_t block = Smallest;
        for (int i = 0; i < Count; ++i, block *= 2) {
            if (size <= block) return i;
        }
        return k_large;
    }

    static void* fresh_block(int size_class, std::size_t size) {
        const std::size_t bytes = k_header + (size_class == k_large ? size : Smallest << size_class);
        auto* raw = static_cast<unsigned char*>(size_class == k_large ? Source::take_large(bytes)
                                                                      : Source::take(bytes));
        if (!raw) return nullptr;
        *reinterpret_cast<int*>(raw) = size_class;
        return raw + k_header;
    }

    void push(int size_class, void* memory) {
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = free_lists_[size_class];
        free_lists_[size_class] = block;
        ++free_counts_[size_class];
    }

    std::array<int, Count> spare_;
    Mutex mutex_;
    FreeBlock* free_lists_[Count] = {};
    int free_counts_[Count] = {};
    BlockPoolCounts<Count> counts_;
};

}  // namespace platform::detail
