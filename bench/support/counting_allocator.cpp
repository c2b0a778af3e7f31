#include "counting_allocator.h"

#include <cstdlib>
#include <new>

namespace bench_support {
namespace {
std::atomic<long long> counter{0};
}

long long allocation_count() { return counter.load(std::memory_order_relaxed); }
void count_allocation() { counter.fetch_add(1, std::memory_order_relaxed); }

}  // namespace bench_support

void* operator new(std::size_t size) {
    bench_support::count_allocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
