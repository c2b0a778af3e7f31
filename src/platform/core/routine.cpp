#include "platform/core/routine.h"

#include <cstdlib>
#include <new>

#include "platform/log/log.h"

namespace platform {
namespace {

// Free lists of coroutine frames in 64-byte classes up to 4 KiB; larger frames use the heap directly.
constexpr std::size_t k_class_bytes = 64;
constexpr std::size_t k_class_count = 64;

// Each free frame holds the link to the next one, so returning a frame never allocates.
struct FramePool {
    void* free_frames[k_class_count] = {};
    ~FramePool() {
        for (void*& head : free_frames) {
            while (head) {
                void* frame = head;
                head = *static_cast<void**>(frame);
                ::operator delete(frame);
            }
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
    void*& head = pool().free_frames[cls];
    if (head) {
        void* frame = head;
        head = *static_cast<void**>(frame);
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
    void*& head = pool().free_frames[cls];
    *static_cast<void**>(frame) = head;
    head = frame;
}

void Routine::promise_type::unhandled_exception() noexcept {
    log("routine: an exception escaped a routine; the game does not use exceptions");
    std::abort();
}

}  // namespace platform
