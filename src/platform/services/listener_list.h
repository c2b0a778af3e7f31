#pragma once
// Listener lists for service events. A raise walks a snapshot of the list, so a listener may subscribe
// or unsubscribe anyone (itself included) while it runs: one added during a raise is first called at
// the next raise, and one removed during a raise is not called again, not even later in that raise
// (its owner may be gone by then).
//
// Main thread only, like every event the services deliver.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// 0 is never handed out, so a default-constructed id means "not subscribed".
using ListenerId = std::uint64_t;

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        if (!listener) return 0;
        const ListenerId id = next_id_++;
        slots_.push_back(std::make_shared<Slot>(Slot{id, std::move(listener), true}));
        return id;
    }

    // False when the id is not (or no longer) subscribed.
    bool remove(ListenerId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (auto& slot : slots_)
            slot->live = false;
        slots_.clear();
    }

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }

    // Arguments are passed as given to every listener; pass values or references that outlive the raise.
    void raise(Args... args) const {
        if (slots_.empty()) return;
        const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (slot->live) slot->listener(args...);
        }
    }

private:
    struct Slot {
        ListenerId id = 0;
        Listener listener;
        bool live = true;
    };

    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId next_id_ = 1;
};

}  // namespace platform
