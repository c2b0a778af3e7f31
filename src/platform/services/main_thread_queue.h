#pragma once
// Hands work from any thread to the main thread. A service callback that arrives on an SDK thread
// posts here and runs at the next drain, in the frame's first phase, so game handlers never race the
// main thread's reads and writes (a reward paid off-thread while the menu writes the balance back
// would be lost).

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    // Any thread.
    void post(std::function<void()> work);

    // Main thread. Runs everything posted before the call, in posting order; work posted while draining
    // (a closed handler that loads the next advert) waits for the next drain, so one drain always ends.
    // Returns how many items ran. A drain called from inside a drained item does nothing (returns 0).
    std::size_t drain();

    // Drops everything not yet run (a service shutting down).
    void clear();

    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool draining_ = false;  // main thread only
};

}  // namespace platform
