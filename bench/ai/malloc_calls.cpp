// Replaces the C allocator's entry points with counting forwarders to the C library's own.

#include "malloc_calls.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
// The C library's own allocator under its internal names, declared here by hand. Forwarding to
// these instead of to malloc keeps the replacements below from calling themselves without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
// Constant-initialized, so it is ready for allocations made before any dynamic initializer has
// run. Relaxed order is enough, as the count guards no other data.
std::atomic<long long> g_calls{0};
}

extern "C" {

// Counted before forwarding, so a failed request counts too. The blocks are the C library's own,
// which is why free needs no replacement.
void* malloc(std::size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    void* pointer = __libc_memalign(alignment, size);
    // The error goes back as the return value, and the caller's pointer keeps its old value.
    if (!pointer) return ENOMEM;
    *out = pointer;
    return 0;
}

}  // extern "C"

namespace bench_ai {

long long malloc_calls() {
    return g_calls.load(std::memory_order_relaxed);
}

}  // namespace bench_ai
