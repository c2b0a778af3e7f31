/*
 * Swaps the waiting work out under the lock and runs it unlocked, so an item can itself call
 * post() without deadlocking.
 */
#include "platform/services/main_thread_queue.h"

#include <utility>

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
    // An empty function would throw std::bad_function_call when drained, so it is never queued.
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::drain() {
    if (draining_) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        batch.swap(pending_);
    }
    draining_ = true;
    for (std::function<void()>& work : batch)
        work();
    draining_ = false;
    return batch.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace platform
