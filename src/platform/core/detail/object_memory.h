#pragma once
// Where objects, components and the engine's records of them live. Every size has a pool of its
// own, so a crowd's transforms, game objects and animators each lie packed together in creation
// order, and a destroyed object's block waits for the next object of its size instead of going back
// to the heap. The pools draw on large-page memory (large_page_memory.h) and keep everything they
// were given.
//
// Main thread only, as objects are.

#include <cstddef>
#include <memory_resource>

namespace platform::detail {

class ObjectMemory {
public:
    // Blocks above this size go to the heap as they would without pools: nothing that large is made
    // often enough to keep.
    static constexpr std::size_t k_largest_pooled = 16384;

    // `upstream` gives the pools their chunks; nullptr means large-page memory.
    explicit ObjectMemory(std::pmr::memory_resource* upstream = nullptr);

    void* allocate(std::size_t bytes);
    // `bytes` is what the block was allocated with.
    void release(void* block, std::size_t bytes);

private:
    std::pmr::unsynchronized_pool_resource pools_;
};

// The process's object memory. Under AddressSanitizer these go straight to the heap instead, where
// the sanitizer sees every block.
void* allocate_object_memory(std::size_t bytes);
void release_object_memory(void* block, std::size_t bytes);

// A base that puts a class's instances in object memory (for classes aligned to 16 bytes or less).
struct InObjectMemory {
    static void* operator new(std::size_t bytes) { return allocate_object_memory(bytes); }
    static void operator delete(void* block, std::size_t bytes) { release_object_memory(block, bytes); }
};

// For the lists a frame reads next to its objects (an animator's layers, a body's colliders).
template <class T>
struct ObjectMemoryAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "object memory blocks are 16-byte aligned");
    using value_type = T;
    ObjectMemoryAllocator() = default;
    template <class U>
    ObjectMemoryAllocator(const ObjectMemoryAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocate_object_memory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { release_object_memory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectMemoryAllocator<U>&) const {
        return true;
    }
};

}  // namespace platform::detail
