#pragma once
// Every benchmark that links counting_allocator.cpp replaces the global operator new/delete with a
// counting one, so a figure can say "allocations per frame" or "allocations per query".

#include <atomic>

namespace bench_support {

// Heap allocations made through operator new since the program started.
long long allocation_count();
// Adds allocations made behind operator new's back (a library's own allocator hook).
void count_allocation();

}  // namespace bench_support
