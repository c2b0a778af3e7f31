#include "counting_allocator.h"

#include <cstdlib>
#include <new>

namespace bench_support {
namespace {
std::atomic<long long> counter{0};
}

long long allocation_count() {
    return counter.load(std::memory_order_relaxed);
}
void count_allocation() {
    counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bench_support

void* operator new(std::size_t size) {
    bench_support::count_allocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The array forms too: the defaults would pair a sanitizer's new[] with the free() above.
void* operator new[](std::size_t size) {
    bench_support::count_allocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// And the nothrow forms (the standard library's temporary buffers use them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench_support::count_allocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    bench_support::count_allocation();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
