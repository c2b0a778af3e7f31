#include "platform/core/detail/object_memory.h"

#include <new>

#include "platform/core/detail/large_page_memory.h"

namespace platform::detail {
namespace {

// What the pools give back (their bookkeeping's old lists as they grow, every chunk when destroyed,
// which the process's pools never are) stays with large-page memory, which is never returned.
class LargePageChunks final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        void* chunk = take_large_page_memory(bytes, alignment);
        if (!chunk) throw std::bad_alloc();
        return chunk;
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

std::pmr::memory_resource* large_page_chunks() {
    static LargePageChunks instance;
    return &instance;
}

}  // namespace

ObjectMemory::ObjectMemory(std::pmr::memory_resource* upstream)
    : pools_(std::pmr::pool_options{0, k_largest_pooled}, upstream ? upstream : large_page_chunks()) {}

void* ObjectMemory::allocate(std::size_t bytes) {
    if (bytes > k_largest_pooled) return ::operator new(bytes);
    return pools_.allocate(bytes, alignof(std::max_align_t));
}

void ObjectMemory::release(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes > k_largest_pooled) {
        ::operator delete(block, bytes);
        return;
    }
    pools_.deallocate(block, bytes, alignof(std::max_align_t));
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

ObjectMemory& object_memory() {
    // Never destroyed: objects held by statics may outlive every other static.
    static ObjectMemory* instance = new ObjectMemory();
    return *instance;
}

}  // namespace
#endif

void* allocate_object_memory(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(bytes);
#else
    return object_memory().allocate(bytes);
#endif
}

void release_object_memory(void* block, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(block, bytes);
#else
    object_memory().release(block, bytes);
#endif
}

}  // namespace platform::detail
