#pragma once
// Every heap call of the process at the C allocator's level (malloc, calloc, realloc, the aligned
// forms): operator new, the physics library's allocator and the navigation library all end there.

namespace bench_ai {

long long malloc_calls();

}  // namespace bench_ai
