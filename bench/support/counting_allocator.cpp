#include "counting_allocator.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <execinfo.h>
#include <unistd.h>

namespace bench_support {
namespace {
constinit std::atomic<long long> counter{0};
constinit std::atomic<bool> tracing{false};
thread_local bool inside_trace = false;  // the stack walk may itself reach malloc

void trace() {
    if (inside_trace) return;
    inside_trace = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    static constexpr char k_end[] = "--\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, k_end, sizeof k_end - 1);
    inside_trace = false;
}

void count() {
    counter.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) trace();
}
}  // namespace

long long allocation_count() {
    return counter.load(std::memory_order_relaxed);
}

void trace_allocations(bool on) {
    if (on) {
        // The first stack walk loads the unwinder, which allocates: do it before tracing starts.
        void* frames[4];
        backtrace(frames, 4);
    }
    tracing.store(on, std::memory_order_relaxed);
}

}  // namespace bench_support

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer owns malloc; it calls this hook for every allocation it makes (calloc, realloc and
// operator new included). Its runtime exports the hook; GCC ships no header declaring it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_allocation)(const volatile void*,
                                                                               std::size_t),
                                                         void (*on_free)(const volatile void*));

namespace {
void on_allocation(const volatile void*, std::size_t) {
    bench_support::count();
}
void on_free(const volatile void*) {}
const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_allocation, on_free);
}  // namespace

#else

// The C library's own entry points, wrapped so every caller in the process (shared libraries too)
// reaches the counted versions.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    bench_support::count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench_support::count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    bench_support::count();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) {
    bench_support::count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    bench_support::count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    bench_support::count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

#endif
