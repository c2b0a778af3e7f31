#pragma once
// Components of one kind that are switched on, kept in the order the scene walk would meet them
// (object creation order, then the component's place on its object), so a frame reads only those
// and in the same order as walking every object would.

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class Component;

class CreationOrderedList {
public:
    // Adding twice or removing an absent component does nothing.
    void add(Component& component);
    void remove(Component& component);
    void clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    Component* operator[](std::size_t index) const { return entries_[index].second; }

private:
    std::vector<std::pair<std::uint64_t, Component*>> entries_;  // sorted by key
};

}  // namespace platform
