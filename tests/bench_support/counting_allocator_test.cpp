// The counter behind every "allocations per frame" figure: each kind of heap call counts once.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <memory>

#include "counting_allocator.h"

namespace {

// Called through volatile pointers so the compiler cannot drop an allocation it can see is unused.
void* (*volatile c_malloc)(std::size_t) = std::malloc;
void* (*volatile c_calloc)(std::size_t, std::size_t) = std::calloc;
void* (*volatile c_realloc)(void*, std::size_t) = std::realloc;
void (*volatile c_free)(void*) = std::free;

long long heap_calls_of(void (*call)()) {
    const long long before = bench_support::allocation_count();
    call();
    return bench_support::allocation_count() - before;
}

TEST(CountingAllocator, EveryKindOfHeapCallCountsOnce) {
    struct Case {
        const char* name;
        void (*call)();
        long long expected;
    };
    const Case cases[] = {
        {"malloc", [] { c_free(c_malloc(24)); }, 1},
        {"calloc", [] { c_free(c_calloc(6, 8)); }, 1},
        {"realloc growing a block",
         [] {
             void* p = c_malloc(16);
             c_free(c_realloc(p, 4096));
         },
         2},
        {"operator new",
         [] {
             auto p = std::make_unique<volatile long[]>(32);
             p[0] = 1;
         },
         1},
        {"Bullet's allocator", [] { btAlignedFree(btAlignedAlloc(64, 16)); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heap_calls_of(c.call), c.expected) << c.name;
}

TEST(CountingAllocator, FreeingCountsNothing) {
    void* p = c_calloc(4, 4);
    const long long before = bench_support::allocation_count();
    c_free(p);
    EXPECT_EQ(bench_support::allocation_count(), before);
}

}  // namespace
