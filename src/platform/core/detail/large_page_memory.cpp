#include "platform/core/detail/large_page_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::detail {
namespace {

constexpr std::size_t k_region_bytes = std::size_t{2} << 20;
// A request this large gets a region of its own rather than leaving much of a shared one unused.
constexpr std::size_t k_own_region_from = k_region_bytes / 8;
constexpr std::size_t k_least_alignment = 16;

std::size_t round_up(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

void* take_region(std::size_t bytes) {
    void* region = std::aligned_alloc(k_region_bytes, bytes);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where the kernel has no large pages to give, the region works on small ones.
    if (region) madvise(region, bytes, MADV_HUGEPAGE);
#endif
    return region;
}

struct Carver {
    std::mutex mutex;
    std::uintptr_t next = 0;
    std::uintptr_t end = 0;
    // Every region handed out in blocks, held for the rest of the process.
    std::vector<void*> kept;
};

Carver& carver() {
    static Carver* instance = new Carver();  // never destroyed: blocks outlive every static
    return *instance;
}

}  // namespace

void* take_large_page_memory(std::size_t bytes, std::size_t alignment) {
    alignment = std::max(alignment, k_least_alignment);
    if (alignment > k_region_bytes) return nullptr;
    bytes = round_up(std::max<std::size_t>(bytes, 1), k_least_alignment);
    Carver& c = carver();
    const std::lock_guard lock(c.mutex);
    // Regions start on their own size, so any alignment up to it holds in a region of its own.
    if (bytes >= k_own_region_from || alignment > k_own_region_from) {
        void* region = take_region(round_up(bytes, k_region_bytes));
        if (region) c.kept.push_back(region);
        return region;
    }
    std::uintptr_t start = round_up(c.next, alignment);
    if (c.next == 0 || start + bytes > c.end) {
        // The rest of the current region is left unused: less than a request of this size.
        void* region = take_region(k_region_bytes);
        if (!region) return nullptr;
        c.kept.push_back(region);
        start = reinterpret_cast<std::uintptr_t>(region);
        c.end = start + k_region_bytes;
    }
    c.next = start + bytes;
    return reinterpret_cast<void*>(start);
}

void* take_large_page_region(std::size_t bytes) {
    return take_region(round_up(std::max<std::size_t>(bytes, 1), k_region_bytes));
}

}  // namespace platform::detail
