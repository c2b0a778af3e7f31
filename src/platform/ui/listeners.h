#pragma once
// Code-added callbacks (a button's click, pointer down and up). Adding or removing while they run is
// safe: a removed listener is skipped at once, an added one first runs on the next call. Unlike the
// services' ListenerList it takes no snapshot, so a click allocates nothing; that is sound because UI
// objects are destroyed at the end of the frame, never inside a callback.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class CallbackList {
public:
    ListenerId add(std::function<void(Args...)> fn) {
        const ListenerId id = next_id_++;
        // While the list runs, new entries wait aside so the running vector never reallocates.
        (depth_ > 0 ? added_ : entries_).push_back(Entry{id, std::move(fn)});
        return id;
    }
    bool remove(ListenerId id) {
        for (auto* list : {&entries_, &added_}) {
            for (Entry& e : *list) {
                if (e.id == id && !e.removed) {
                    e.removed = true;
                    if (depth_ == 0) compact();
                    return true;
                }
            }
        }
        return false;
    }
    void clear() {
        for (auto* list : {&entries_, &added_})
            for (Entry& e : *list)
                e.removed = true;
        if (depth_ == 0) compact();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto* list : {&entries_, &added_})
            for (const Entry& e : *list)
                n += e.removed ? 0 : 1;
        return n;
    }
    void call(Args... args) {
        ++depth_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].removed) entries_[i].fn(args...);
        }
        if (--depth_ == 0) compact();
    }

private:
    struct Entry {
        ListenerId id = 0;
        std::function<void(Args...)> fn;
        bool removed = false;
    };
    void compact() {
        for (Entry& e : added_)
            entries_.push_back(std::move(e));
        added_.clear();
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    ListenerId next_id_ = 1;
    int depth_ = 0;
};

}  // namespace platform
