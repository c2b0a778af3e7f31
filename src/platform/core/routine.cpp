#include "platform/core/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/log/log.h"

namespace platform {
namespace {

// Free lists of coroutine frames in 64-byte classes up to 4 KiB; larger frames use the heap directly.
constexpr std::size_t k_class_bytes = 64;
constexpr std::size_t k_class_count = 64;

struct FramePool {
    std::vector<void*> free_frames[k_class_count];
    ~FramePool() {
        for (auto& list : free_frames) {
            for (void* frame : list)
                ::operator delete(frame);
        }
    }
};

FramePool& pool() {
    static FramePool instance;
    return instance;
}

std::size_t size_class(std::size_t size) {
    return (size + k_class_bytes - 1) / k_class_bytes;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = size_class(size);
    if (cls >= k_class_count) return ::operator new(size);
    std::vector<void*>& list = pool().free_frames[cls];
    if (!list.empty()) {
        void* frame = list.back();
        list.pop_back();
        return frame;
    }
    return ::operator new(cls* k_class_bytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t cls = size_class(size);
    if (cls >= k_class_count) {
        ::operator delete(frame);
        return;
    }
    pool().free_frames[cls].push_back(frame);
}

void Routine::promise_type::unhandled_exception() noexcept {
    log("routine: an exception escaped a routine; the game does not use exceptions");
    std::abort();
}

}  // namespace platform
