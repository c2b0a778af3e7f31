#pragma once
// Every program that links counting_allocator.cpp counts its heap calls at the C allocator's level:
// malloc, calloc, realloc and the aligned forms, so operator new, the C library, SQLite, SDL and Bullet
// (whose allocator hook ends in malloc, also when the physics layer recycles its small blocks) are
// all seen. Benchmarks report "allocations
// per frame" from it. Under AddressSanitizer the sanitizer's allocator hook does the counting.

#include <atomic>

namespace bench_support {

// Heap calls made since the program started (frees are not counted).
long long allocation_count();

// While on, every counted heap call also writes the caller's stack to stderr (addresses with their
// binary and offset, for addr2line), to find where a frame's heap calls come from. Not under the
// sanitizer, whose allocator is not ours to wrap.
void trace_allocations(bool on);

}  // namespace bench_support
